/*
 * Tests how an IntegrationDeTest finds the client's install folder in a simulated registry,
 * detects the executable and its version, bounds the versions it admits, and builds the connector
 * folder. The table-driven tests call TearDown then SetUp before each case. This gives every case
 * fresh registry values, files and journal, so nothing from one case leaks into the next. The
 * fixture adds two helpers: one copies a test PE binary into a folder under the fixed executable
 * name, the other searches the journal. Journal lines are compared verbatim, so rewording a
 * message in the integration breaks these tests.
 */
#include "IntegrationDeTest.h"
#include "MachineDeTest.h"
#include "PrefsGeneralesQt.h"

#include <algorithm>

namespace {

// Key under each hive where the seeded location values are written; it is also the key most cases
// hand to the integration.
const char* const kCle = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\thunderbird.exe";
// Expected when the lookup goes on to the user's account; its presence is compared with
// rechercheUtilisateur for each case.
const char* const kLigneRecherche =
    "\t\tRecherche l’emplacement du logiciel au niveau de compte de l'utilisateur";

class TestsDecouverte : public MachineDeTest {
protected:
    // The default binary is the one the version test reads as 91; it always lands under the same
    // executable file name, whatever pe is.
    void InstalleExecutable(const UniChemin& emplacement, const char* pe = "pe/thunderbird.exe") {
        CopieDonnee(Binaire(pe), emplacement + UniChaine("thunderbird.exe"));
    }
    // Only a whole-line, exact match counts; the journal is copied on every call.
    bool JournalContient(const QString& ligne) const {
        const std::vector<QString> lignes = LignesJournal();
        return std::find(lignes.begin(), lignes.end(), ligne) != lignes.end();
    }
};

TEST_F(TestsDecouverte, EmplacementTrouveDansLeRegistre) {
    // A hive written with a trailing backslash puts the value at that hive's root instead of under
    // kCle (see the MetsRegistre call below).
    struct Valeur {
        const char* ruche;
        int vue;
        const char* emplacement;
    };
    // attendu is empty when no location should be found; logiciel64Bits is what the identifier's
    // architecture must produce.
    struct Cas {
        const char* nom;
        const char* identifiant;
        const char* cle;
        std::vector<Valeur> valeurs;
        const char* attendu;
        bool rechercheUtilisateur;
        std::uint32_t logiciel64Bits;
    };
    // These select the 32-bit or 64-bit registry view for the seeded value.
    const int v32 = PrefsGeneralesQt::Registry32Format;
    const int v64 = PrefsGeneralesQt::Registry64Format;
    // Traces: with both hives set, the machine value wins and no user search is logged; an x86_64
    // identifier reads only the 64-bit view, even if a 32-bit value exists, unless its version is
    // undefined; an empty key makes the lookup read the root of the user's hive.
    const Cas cas[] = {
        {"machine préférée",
         "Thunderbird.Multiversions.x86",
         kCle,
         {{"HKEY_LOCAL_MACHINE", v32, "C:\\Machine"}, {"HKEY_CURRENT_USER", v32, "C:\\Utilisateur"}},
         "C:\\Machine",
         false,
         0},
        {"utilisateur seul",
         "Thunderbird.Multiversions.x86",
         kCle,
         {{"HKEY_CURRENT_USER", v32, "C:\\Utilisateur"}},
         "C:\\Utilisateur",
         true,
         0},
        {"barre finale enlevée",
         "Thunderbird.Multiversions.x86",
         kCle,
         {{"HKEY_LOCAL_MACHINE", v32, "C:\\Program Files\\Mozilla Thunderbird\\"}},
         "C:\\Program Files\\Mozilla Thunderbird",
         false,
         0},
        {"vue 64 bits pour x86_64",
         "Thunderbird.Multiversions.x86_64",
         kCle,
         {{"HKEY_LOCAL_MACHINE", v32, "C:\\Vue32"}, {"HKEY_LOCAL_MACHINE", v64, "C:\\Vue64"}},
         "C:\\Vue64",
         false,
         1},
        {"pas de reprise en 32 bits",
         "Thunderbird.Multiversions.x86_64",
         kCle,
         {{"HKEY_LOCAL_MACHINE", v32, "C:\\Vue32"}},
         "",
         true,
         1},
        {"reprise en 32 bits si indéfinie",
         "Thunderbird.VersionIndefinie.x86_64",
         kCle,
         {{"HKEY_LOCAL_MACHINE", v32, "C:\\Vue32"}},
         "C:\\Vue32",
         false,
         0},
        {"clé vide : haut du compte",
         "Thunderbird.Multiversions.x86",
         "",
         {{"HKEY_LOCAL_MACHINE", v32, "C:\\Machine"}, {"HKEY_CURRENT_USER\\", v32, "C:\\Racine"}},
         "C:\\Racine",
         true,
         0},
        {"rien nulle part", "Thunderbird.Multiversions.x86", kCle, {}, "", true, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh machine per case also empties the journal, so front() below is this case's first
        // line.
        TearDown();
        SetUp();
        for (const Valeur& v : c.valeurs) {
            const UniChaine ruche(v.ruche);
            // For example "HKEY_CURRENT_USER" becomes "HKEY_CURRENT_USER\\" followed by kCle,
            // while "HKEY_CURRENT_USER\\" is used as it stands.
            MetsRegistre(ruche.TerminePar("\\") ? ruche : ruche + "\\" + kCle, "Path", v.emplacement, v.vue);
        }
        IntegrationDeTest integration(c.identifiant, nullptr);
        // Set after construction so the lookup uses the case's key, including the empty one.
        integration.cle = c.cle;
        integration.InitialiseEmplacementLogiciel();
        EXPECT_EQ(integration.emplacementLogiciel, UniChaine(c.attendu));
        EXPECT_EQ(integration.logiciel64Bits, c.logiciel64Bits);
        // Undefined-version integrations are not checked against the journal.
        if (!integration.EstVersionIndefinie()) {
            EXPECT_EQ(JournalContient(kLigneRecherche), c.rechercheUtilisateur);
            // The first journal line always names the key being read; an empty key leaves nothing
            // after the colon.
            EXPECT_EQ(LignesJournal().front(),
                      "\t\tLa clé de l’emplacement du logiciel : " + QString::fromUtf8(c.cle));
        }
    }
}

// A version-pinned identifier with a binary of another version is absent, yet keeps its own
// numeroVersion, e.g. "78" with the version-91 binary. A multi-version one takes the binary's
// number, 0 for a binary without version. Without an executable, DonneVersionLogiciel falls back
// to the identifier's version text.
TEST_F(TestsDecouverte, PresenceEtVersionDeLExecutable) {
    struct Cas {
        const char* identifiant;
        const char* pe; // nullptr: no executable in the folder
        bool present;
        std::uint32_t numeroVersion;
        const char* versionLogiciel;
    };
    const Cas cas[] = {
        {"Thunderbird.Multiversions.x86", "pe/thunderbird.exe", true, 91, "91"},
        {"Thunderbird.Multiversions.x86", "pe/thunderbird78.exe", true, 78, "78"},
        {"Thunderbird.78.x86", "pe/thunderbird.exe", false, 78, "78"},
        {"Thunderbird.78.x86", "pe/thunderbird78.exe", true, 78, "78"},
        {"Thunderbird.91.x86", "pe/thunderbird.exe", true, 91, "91"},
        {"Thunderbird.VersionIndefinie.x86", "pe/thunderbird78.exe", true, 78, "78"},
        {"Thunderbird.Multiversions.x86", "pe/sansversion.exe", true, 0, "0"},
        {"Thunderbird.Multiversions.x86", nullptr, false, 0, "Multiversions"},
        {"Thunderbird.78.x86", nullptr, false, 78, "78"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.identifiant) + " " + (c.pe ? c.pe : "sans exécutable"));
        TearDown();
        SetUp();
        // The folder exists in every case, so absence comes only from the missing executable.
        CreeDossier("C:\\Program Files\\Mozilla Thunderbird");
        if (c.pe != nullptr)
            InstalleExecutable("C:\\Program Files\\Mozilla Thunderbird", c.pe);
        IntegrationDeTest integration(c.identifiant, nullptr);
        integration.emplacementLogiciel = "C:\\Program Files\\Mozilla Thunderbird";
        // Name first, then presence, the order used throughout these tests.
        integration.InitialiseNomExecutable();
        integration.InitialisePresenceLogiciel();
        EXPECT_EQ(integration.LogicielEstPresent(), c.present);
        EXPECT_EQ(integration.numeroVersion, c.numeroVersion);
        EXPECT_EQ(integration.DonneVersionLogiciel(), UniChaine(c.versionLogiciel));
        const std::vector<QString> lignes = LignesJournal();
        const bool ligneVersion = std::any_of(lignes.begin(), lignes.end(), [](const QString& l) {
            return l.startsWith("\tLa version de l’exécutable : ");
        });
        // The version line is logged only when an executable was copied and the identifier is not
        // an undefined-version one.
        EXPECT_EQ(ligneVersion, c.pe != nullptr && !UniChaine(c.identifiant).Contient("Indefinie"));
    }
}

// "78" gives bounds from 78.0 inclusive to 79.0 exclusive, so 78.9 is admitted and 79 is not; a
// multi-version integration admits any version, e.g. "3".
TEST_F(TestsDecouverte, LesBornesDeVersionExcluentLeMaximum) {
    IntegrationDeTest integration("Thunderbird.78.x86", nullptr);
    EXPECT_EQ(integration.DonneVersionMinimale(), UniChaine("78.0"));
    EXPECT_EQ(integration.DonneVersionMaximale(), UniChaine("79.0"));
    struct Cas {
        const char* version;
        bool admise;
    };
    const Cas cas[] = {{"77", false}, {"78", true}, {"78.9", true}, {"79", false}, {"91", false}};
    for (const Cas& c : cas)
        EXPECT_EQ(integration.EstVersionLogicielAdmise(c.version), c.admise) << c.version;
    IntegrationDeTest toutes("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_TRUE(toutes.EstVersionLogicielAdmise("3"));
}

TEST_F(TestsDecouverte, DossierDuConnecteurEtVersionValide) {
    IntegrationDeTest integration("Thunderbird.Multiversions.x86", nullptr);
    integration.InitialiseDossierConnecteur();
    EXPECT_EQ(integration.DonneDossierConnecteur(),
              UniChaine("C:\\Program Files\\Vireline\\Zarozezs\\Thunderbird"));
    // The flag is only read by InitialiseDossierConnecteur, hence the second call.
    integration.dossierConnecteurDansBin = true;
    integration.InitialiseDossierConnecteur();
    EXPECT_EQ(integration.DonneDossierConnecteur(),
              UniChaine("C:\\Program Files\\Vireline\\Zarozezs\\Thunderbird\\Bin"));

    integration.InitialiseVersionIntegration(); // connector version 3.0
    // Versions at or above the connector's 3.0 are valid, split on the given separator; an empty
    // string is rejected.
    EXPECT_TRUE(integration.DonneSiVersionConnecteurEstValide("3.0", '.'));
    EXPECT_TRUE(integration.DonneSiVersionConnecteurEstValide("3.1", '.'));
    EXPECT_FALSE(integration.DonneSiVersionConnecteurEstValide("2.9", '.'));
    EXPECT_FALSE(integration.DonneSiVersionConnecteurEstValide("", '.'));
    // Only the first journal line is checked: it comes from the first validity call and shows both
    // compared versions.
    EXPECT_EQ(LignesJournal().front(),
              "DonneSiVersionConnecteurEstValide< Thunderbird.Multiversions.x86 > 3.0, 3.0");
}

} // namespace
