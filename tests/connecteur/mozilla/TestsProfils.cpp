/*
 * Checks how IntegrationThunderbirdWin locates the client and its profiles. This covers the
 * profiles folder and extension id per client, the extensions folder of each real profile, the
 * install location read from the machine's App Paths key, and the abandon path after an
 * interrupted discovery. Each integration is built fresh on the fake machine. Results are read
 * back through its getters and through the journal lines written while it initialises.
 * InitialiseDossierListeProfilesExtension can be called again to rebuild the profile list from
 * disk.
 */
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"
#include "PrefsGeneralesQt.h"
#include "PseudoPrefsVireline.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

class TestsProfils : public MachineMozillaDeTest {};

TEST_F(TestsProfils, SeulUnDossierDeProfilAvecReglagesCompte) {
    EcrisFichier(UniChemin(kProfilsThunderbird) + UniChaine("profiles.ini"), "[General]");
    EcrisFichier(UniChemin(kProfilsThunderbird) + UniChaine(".DS_Store"), "");
    // Loose files at the top and a folder added with empty settings, even one holding prefs.js,
    // are not expected to count as profiles. Only abc.default does.
    AjouteProfil(kProfilsThunderbird, "sans.reglages", QByteArray());
    EcrisFichier(UniChemin(kProfilsThunderbird) + UniChaine("sans.reglages\\prefs.js"), "");
    const UniChemin profil =
        AjouteProfil(kProfilsThunderbird, "abc.default", ExtensionsJson("autre@x.org", true));
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_EQ(integration.DonneLogicielMozilla(), Thunderbird);
    EXPECT_EQ(integration.DonneIdentifiantExtension(), UniChaine(kIdThunderbird));
    EXPECT_EQ(integration.DonneDossierProfiles(), UniChaine(kProfilsThunderbird));
    EXPECT_TRUE(integration.DossierProfilesExiste());
    EXPECT_EQ(integration.DonneDossiersExtensions(),
              std::vector<UniChemin>{profil + UniChaine("extensions")});
    // Listing a profile creates its extensions folder when it is missing.
    EXPECT_TRUE(QFileInfo(Hote(profil + UniChaine("extensions"))).isDir()) << "created when missing";

    // A profile removed since is dropped.
    ASSERT_TRUE(QDir(Hote(profil)).removeRecursively());
    // Calling the initialiser again rebuilds the list, so the removed profile disappears from it.
    integration.InitialiseDossierListeProfilesExtension();
    EXPECT_TRUE(integration.DonneDossiersExtensions().empty());
}

TEST_F(TestsProfils, PostboxASonDossierEtSonExtension) {
    const UniChemin profil = AjouteProfil(kProfilsPostbox, "x.default", ExtensionsJson("a@b.c", true));
    // The Postbox key selects its own profiles folder and its own extension id.
    IntegrationThunderbirdWin integration("Postbox.Multiversions.x86", nullptr);
    EXPECT_EQ(integration.DonneLogicielMozilla(), Postbox);
    EXPECT_EQ(integration.DonneIdentifiantExtension(), UniChaine(kIdPostbox));
    EXPECT_EQ(integration.DonneDossiersExtensions(),
              std::vector<UniChemin>{profil + UniChaine("extensions")});
}

TEST_F(TestsProfils, SansDossierDeProfils) {
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_FALSE(integration.DossierProfilesExiste());
    // With no profiles folder the list is empty rather than failing.
    EXPECT_TRUE(integration.DonneDossiersExtensions().empty());
}

TEST_F(TestsProfils, UneDecouverteInterrompueFaitAbandonner) {
    AjouteProfil(kProfilsThunderbird, "abc.default", ExtensionsJson("autre@x.org", true));
    // The boolean preference set here for this integration key makes the next construction give
    // up. The result is no client, no id and no folders.
    PseudoPrefsVireline::EcrisValeurPrefBooleen("zarozezs.Thunderbird.Multiversions.x86.IC", true);
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_EQ(integration.DonneLogicielMozilla(), Aucun);
    EXPECT_TRUE(integration.DonneIdentifiantExtension().EstVide());
    EXPECT_TRUE(integration.DonneDossiersExtensions().empty());
    EXPECT_TRUE(integration.EstIntegrationAbandonnee());
    const std::vector<QString> lignes = LignesJournal();
    ASSERT_GE(lignes.size(), 5u);
    // The first five journal lines show the abandon logged inside
    // ImplIntegrationLogiciel::Initialise, after IntegrationMozilla::Initialise has finished.
    const std::vector<QString> debut(lignes.begin(), lignes.begin() + 5);
    const std::vector<QString> attendu = {
        "IntegrationMozilla::Initialise - debut < Thunderbird.Multiversions.x86 >",
        "IntegrationMozilla::Initialise - fin < Thunderbird.Multiversions.x86 >",
        "ImplIntegrationLogiciel::Initialise - debut < Thunderbird.Multiversions.x86 >",
        "\tIntégration abandonnée",
        "ImplIntegrationLogiciel::Initialise - fin < Thunderbird.Multiversions.x86 >",
    };
    EXPECT_EQ(debut, attendu);
}

TEST_F(TestsProfils, LEmplacementVientDeAppPaths) {
    InstalleThunderbird();
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_EQ(integration.DonneEmplacementLogiciel(), UniChaine("C:\\Program Files\\Mozilla Thunderbird"));
    EXPECT_EQ(integration.DonneCheminExecutableRegistre(),
              UniChaine("C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe"));
    EXPECT_TRUE(integration.LogicielEstPresent());
    // The location is the folder registered by InstalleThunderbird, and the installed client's
    // version is expected to read as 91.
    EXPECT_EQ(integration.DonneVersionLogiciel(), UniChaine("91"));
    const std::vector<QString> lignes = LignesJournal();
    // The journal line gives the executable path in angle brackets, followed directly by the
    // location folder.
    EXPECT_NE(
        std::find(lignes.begin(), lignes.end(),
                  "IntegrationMozillaWin::InitialiseEmplacementLogiciel - EMPLACMENT < C:\\Program "
                  "Files\\Mozilla Thunderbird\\thunderbird.exe >C:\\Program Files\\Mozilla Thunderbird"),
        lignes.end());
}

// Only the machine's "App Paths", read in the process's own view; the folder is
// taken as written.
TEST_F(TestsProfils, LEmplacementNeVientQueDesAppPathsDeLaMachine) {
    const char* const cle = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\thunderbird.exe";
    const char* const dossier = "C:\\Program Files\\Mozilla Thunderbird";
    struct Cas {
        const char* nom;
        const char* ruche;
        int format;
        const char* path;
        const char* emplacement;
        bool present;
    };
    // A key under the user's hive, or one written only to the 32-bit view, is ignored. A Path with
    // a trailing backslash is kept as written, and the client then counts as present.
    const Cas cas[] = {
        {"compte de l'utilisateur", "HKEY_CURRENT_USER\\", 0, dossier, "", false},
        {"vue 32 bits", "HKEY_LOCAL_MACHINE\\", PrefsGeneralesQt::Registry32Format, dossier, "", false},
        {"barre finale", "HKEY_LOCAL_MACHINE\\", 0, "C:\\Program Files\\Mozilla Thunderbird\\",
         "C:\\Program Files\\Mozilla Thunderbird\\", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        // The executable is copied for every case, so only the registry entry decides each
        // outcome.
        CopieDonnee(Binaire("pe/thunderbird.exe"), UniChemin(dossier) + UniChaine("thunderbird.exe"));
        MetsRegistre(UniChaine(c.ruche) + cle, "Path", c.path, c.format);
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        EXPECT_EQ(integration.DonneEmplacementLogiciel(), UniChaine(c.emplacement));
        EXPECT_EQ(integration.LogicielEstPresent(), c.present);
    }
}

TEST_F(TestsProfils, UneCleAppPathsSansPath) {
    // The QSettings name "." writes the key's default value, which holds the executable path; no
    // Path value is written.
    MetsRegistre(
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\thunderbird.exe", ".",
        "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe");
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_EQ(integration.DonneCheminExecutableRegistre(),
              UniChaine("C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe"));
    // Without Path, the executable path is still read, but no location is derived and the client
    // counts as absent.
    EXPECT_TRUE(integration.DonneEmplacementLogiciel().EstVide());
    EXPECT_FALSE(integration.LogicielEstPresent());
    const std::vector<QString> lignes = LignesJournal();
    // Here the logged line ends at the closing bracket, with no location after it.
    EXPECT_NE(std::find(lignes.begin(), lignes.end(),
                        "IntegrationMozillaWin::InitialiseEmplacementLogiciel - EMPLACMENT < C:\\Program "
                        "Files\\Mozilla Thunderbird\\thunderbird.exe >"),
              lignes.end());
}

} // namespace
