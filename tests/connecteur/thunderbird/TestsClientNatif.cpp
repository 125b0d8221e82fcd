/*
 * Tests how IntegrationThunderbirdWin registers the native messaging host. Registration means the
 * default value of one key name under the machine hive, its WOW6432Node copy and the user hive.
 * The expected value is the manifest path next to the Firefox connector. Processus::MetsEleve
 * stands in for the process's elevation, and Defaut reads a key's default value, or "absent". The
 * table-driven tests reset the fixture machine between cases by calling TearDown then SetUp.
 */
#include "DiagnosticCorvikInfos.h"
#include "InstalleClientNatifThunderbird.h"
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"
#include "PrefsGeneralesQt.h"
#include "Processus.h"

#include <algorithm>

namespace {

// Value that counts as installed; a key pointing anywhere else does not.
const char* const kManifeste =
    "C:\\Program Files\\Vireline\\Zarozezs\\Firefox\\Bin\\com.brevalto.vireline.64.json";
const char* const kMachine =
    "HKEY_LOCAL_MACHINE\\Software\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline";
const char* const kMachine32 =
    "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline";
const char* const kUtilisateur =
    "HKEY_CURRENT_USER\\Software\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline";

class TestsClientNatif : public MachineMozillaDeTest {
protected:
    // Elevation is cleared before the machine is reset. The loops below call TearDown themselves,
    // and SansLesDroitsLaMachineNEstPasTouchee relies on starting un-elevated.
    void TearDown() override {
        Processus::MetsEleve(false);
        MachineMozillaDeTest::TearDown();
    }
    // Reads the "." (default) value, falling back to "absent"; that is why the tables expect
    // "absent" for a missing key or value.
    static UniChaine Defaut(const char* cle) { return PrefsGeneralesQt(cle, 0, 0, 0).Donne(".", "absent"); }
};

// Checks both identifiers: registry location without hive, upper-case executable names, Postbox's
// profile subfolder, and that both share one registration.
TEST_F(TestsClientNatif, LeManifesteEstAcoteDuConnecteurFirefox) {
    IntegrationThunderbirdWin thunderbird("Thunderbird.Multiversions.x86", nullptr);
    IntegrationThunderbirdWin postbox("Postbox.Multiversions.x86", nullptr);
    EXPECT_EQ(thunderbird.DonneCleEmplacementLogiciel(),
              UniChaine("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\thunderbird.exe"));
    EXPECT_EQ(postbox.DonneCleEmplacementLogiciel(),
              UniChaine("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\postbox.exe"));
    EXPECT_EQ(thunderbird.DonneNomExecutable(), UniChaine("THUNDERBIRD.EXE"));
    EXPECT_EQ(postbox.DonneNomExecutable(), UniChaine("POSTBOX.EXE"));
    EXPECT_EQ(postbox.DonneSousDossierProfiles(), UniChaine("PostboxApp\\Profiles"));
    // Postbox shares Thunderbird's registration.
    Processus::MetsEleve(true);
    // Elevated, because a machine-wide install without elevation returns false.
    EXPECT_TRUE(postbox.InstalleClientNatif(true));
    EXPECT_EQ(Defaut(kMachine), UniChaine(kManifeste));
    // Installed through postbox, the registration is seen as installed by thunderbird; removed
    // through thunderbird, it is no longer seen by postbox.
    EXPECT_TRUE(thunderbird.EstClientNatifInstalle());
    EXPECT_TRUE(thunderbird.DesinstalleClientNatif(true));
    EXPECT_FALSE(postbox.EstClientNatifInstalle());
}

TEST_F(TestsClientNatif, EtatsDuRegistre) {
    struct Cas {
        const char* nom;
        const char* machine; // default value of the machine key, nullptr: no key
        const char* machine32;
        const char* utilisateur;
        std::function<bool(IntegrationThunderbirdWin&)> operation;
        bool eleve;
        bool resultat;
        const char* machineApres; // "absent" when the key or value is gone
        const char* machine32Apres;
        const char* utilisateurApres;
    };
    const auto estInstalle = [](IntegrationThunderbirdWin& i) { return i.EstClientNatifInstalle(); };
    const auto installeMachine = [](IntegrationThunderbirdWin& i) { return i.InstalleClientNatif(true); };
    const auto installeUtilisateur = [](IntegrationThunderbirdWin& i) {
        return i.InstalleClientNatif(false);
    };
    const auto desinstalleMachine = [](IntegrationThunderbirdWin& i) {
        return i.DesinstalleClientNatif(true);
    };
    const auto desinstalleUtilisateur = [](IntegrationThunderbirdWin& i) {
        return i.DesinstalleClientNatif(false);
    };
    // Notable cases: a 32-bit copy alone or a machine value pointing elsewhere is not installed. A
    // machine install writes the machine key and removes the 32-bit copy. A user install adds only
    // the user key. A machine uninstall clears all three keys. A user uninstall returns false,
    // clears the user key and keeps the machine key.
    const Cas cas[] = {
        {"rien", nullptr, nullptr, nullptr, estInstalle, false, false, "absent", "absent", "absent"},
        {"utilisateur seul", nullptr, nullptr, kManifeste, estInstalle, false, true, "absent", "absent",
         kManifeste},
        {"machine ailleurs", "C:\\autre.json", nullptr, nullptr, estInstalle, false, false, "C:\\autre.json",
         "absent", "absent"},
        {"machine", kManifeste, nullptr, nullptr, estInstalle, false, true, kManifeste, "absent", "absent"},
        {"32 bits seul", nullptr, kManifeste, nullptr, estInstalle, false, false, "absent", kManifeste,
         "absent"},
        {"installation machine enlève la copie 32 bits", nullptr, kManifeste, nullptr, installeMachine, true,
         true, kManifeste, "absent", "absent"},
        {"installation utilisateur", "C:\\autre.json", kManifeste, nullptr, installeUtilisateur, false, true,
         "C:\\autre.json", kManifeste, kManifeste},
        {"désinstallation machine", kManifeste, kManifeste, kManifeste, desinstalleMachine, true, true,
         "absent", "absent", "absent"},
        {"désinstallation utilisateur laisse la machine", kManifeste, nullptr, kManifeste,
         desinstalleUtilisateur, false, false, kManifeste, "absent", "absent"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Resetting the machine here gives each case an empty registry instead of the previous
        // case's leftovers.
        TearDown();
        SetUp();
        // Only the keys whose starting value is non-null are written; the others stay absent.
        for (const auto& [cle, valeur] :
             {std::pair{kMachine, c.machine}, {kMachine32, c.machine32}, {kUtilisateur, c.utilisateur}})
            if (valeur != nullptr)
                MetsRegistre(cle, ".", valeur);
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        // Elevation is set after construction and just before the operation, so only the operation
        // runs under it.
        Processus::MetsEleve(c.eleve);
        EXPECT_EQ(c.operation(integration), c.resultat);
        EXPECT_EQ(Defaut(kMachine), UniChaine(c.machineApres));
        EXPECT_EQ(Defaut(kMachine32), UniChaine(c.machine32Apres));
        EXPECT_EQ(Defaut(kUtilisateur), UniChaine(c.utilisateurApres));
    }
}

// The visible step registers for the user, even in an elevated process; the
// prerequisite registers for the machine.
TEST_F(TestsClientNatif, LEtapeVisibleInscritPourLUtilisateurEtLePrerequisPourLaMachine) {
    struct Cas {
        std::uint32_t drapeaux;
        const char* machine;
        const char* utilisateur;
    };
    // Both cases run elevated. The Visible step still writes only the user key, while the
    // Prerequis step writes only the machine key.
    const Cas cas[] = {
        {Visible | Ajout, "absent", kManifeste},
        {Prerequis | ElevationExigee | Ajout, kManifeste, "absent"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.drapeaux);
        TearDown();
        SetUp();
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        InstalleClientNatifThunderbird etape(&integration, c.drapeaux);
        Processus::MetsEleve(true);
        EXPECT_TRUE(etape.EffectueEtape());
        EXPECT_EQ(Defaut(kMachine), UniChaine(c.machine));
        EXPECT_EQ(Defaut(kUtilisateur), UniChaine(c.utilisateur));
        UniChaine message;
        // Each step's verification accepts the state it just wrote.
        EXPECT_TRUE(etape.VerifieEtape(message));
    }
}

// Not elevated here, so the machine install fails. The existing 32-bit copy stays and no machine
// value is created.
TEST_F(TestsClientNatif, SansLesDroitsLaMachineNEstPasTouchee) {
    MetsRegistre(kMachine32, ".", kManifeste);
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_FALSE(integration.InstalleClientNatif(true));
    EXPECT_EQ(Defaut(kMachine32), UniChaine(kManifeste));
    EXPECT_EQ(Defaut(kMachine), UniChaine("absent"));
}

TEST_F(TestsClientNatif, ListesDesClientsDansLeDiagnosticDetaille) {
    InstalleThunderbird();
    MetsRegistre(kUtilisateur, ".", kManifeste);
    // The other host is written through the 32-bit registry view, yet it is expected in the
    // machine list under Software\Mozilla\NativeMessagingHosts.
    MetsRegistre("HKEY_LOCAL_MACHINE\\Software\\Mozilla\\NativeMessagingHosts\\autre.hote", ".",
                 "C:\\autre.json", PrefsGeneralesQt::Registry32Format);
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    DiagnosticCorvikInfos detaille;
    // With categories 2 the report ends with the two client lists. The last four lines hold two
    // headers, each followed by one entry.
    detaille.categories = 2;
    integration.DonneDiagnostic(detaille);
    std::vector<UniChaine> fin;
    for (size_t i = detaille.lignes.size() - 4; i < detaille.lignes.size(); ++i)
        fin.push_back(detaille.lignes[i].texte);
    const std::vector<UniChaine> attendu = {
        "\n----------------Liste des clients natifs installés au niveau de la machine-----------------",
        "clé=Software\\Mozilla\\NativeMessagingHosts\\autre.hote\tnom=\ttype=string\tvaleur=C:\\autre.json",
        "\n----------------Liste des clients natifs installés au niveau du compte  "
        "utilisateur-----------------",
        UniChaine("clé=Software\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline\tnom=\ttype="
                  "string\tvaleur=") +
            kManifeste,
    };
    EXPECT_EQ(fin, attendu);

    DiagnosticCorvikInfos sommaire;
    // With categories 3 the report has no native client list but is still not empty.
    sommaire.categories = 3;
    integration.DonneDiagnostic(sommaire);
    EXPECT_TRUE(std::none_of(sommaire.lignes.begin(), sommaire.lignes.end(),
                             [](const LigneDiagnostic& l) { return l.texte.Contient("clients natifs"); }));
    EXPECT_FALSE(sommaire.lignes.empty()) << "the Mozilla section is there";
}

} // namespace
