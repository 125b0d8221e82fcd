/*
 * Checks the demo machine that MachineDemo::Cree builds under the fixture's root folder: the
 * client executables with their versions and icons, the registry App Paths keys, the user's mail
 * profiles, the installed agent files and host manifest, the table that maps each client
 * executable to a launch command, and the agent's language setting. TestsMachineDemo calls Cree in
 * SetUp right after the base fixture's SetUp, so each of its tests reads a machine already built.
 * TestsMachineDemoRefusee skips that step and calls Cree itself, to show that a refused or failed
 * creation leaves the target folder as it was.
 */
#include "CVersionInfo.h"
#include "Machine.h"
#include "MachineDeTest.h"
#include "MachineDemo.h"
#include "PrefsGeneralesQt.h"
#include "ReglagesMachine.h"
#include "RoutinesGeneralesQtGui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const char* const kThunderbird = "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe";
const char* const kPostbox = "C:\\Program Files\\Postbox\\postbox.exe";
const char* const kRoaming = "C:\\Users\\Camille\\AppData\\Roaming\\";

class TestsMachineDemo : public MachineDeTest {
protected:
    // The base SetUp must run first so that Racine() is ready; ASSERT_NO_THROW then stops the test
    // at once if the machine cannot be built.
    void SetUp() override {
        MachineDeTest::SetUp();
        ASSERT_NO_THROW(MachineDemo::Cree(Racine()));
    }

    // With exceptions off, bad JSON gives a discarded value rather than a throw; contains() on it
    // is false, so callers see the fault through their own checks.
    json LisJson(const UniChemin& chemin) const {
        return json::parse(LisFichier(chemin).toStdString(), nullptr, false);
    }
};

TEST_F(TestsMachineDemo, LesClientsSontInstallesAvecLeurVersionEtLeurIcone) {
    struct Cas {
        const char* executable;
        int majeure, mineure, construction;
    };
    // Each case pairs an executable path with the major, minor and build numbers its version
    // resource must report.
    for (const Cas& c : {Cas{kThunderbird, 91, 13, 1}, Cas{kPostbox, 7, 0, 59}}) {
        // The two null strings are passed as the other two constructor arguments; only the
        // executable path selects what is read.
        const CVersionInfo version(UniChemin(c.executable), kUniChaineNulle, kUniChaineNulle);
        EXPECT_EQ(version.DonneVersionMajeure(), c.majeure) << c.executable;
        EXPECT_EQ(version.DonneVersionMineure(), c.mineure) << c.executable;
        EXPECT_EQ(version.DonneVersionConstruction(), c.construction) << c.executable;
        EXPECT_FALSE(RoutinesGeneralesQt::DonneIconDeApplication(UniChemin(c.executable)).isNull())
            << c.executable;
    }
}

// The keys must hold what the clients' installers would write: the default value "." gives the
// executable and "Path" gives its folder.
TEST_F(TestsMachineDemo, LesClesAppPathsSontCellesDesInstallateurs) {
    const char* const racine =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
    struct Cas {
        const char* cle;
        const char* executable;
        const char* dossier;
    };
    for (const Cas& c : {Cas{"thunderbird.exe", kThunderbird, "C:\\Program Files\\Mozilla Thunderbird"},
                         Cas{"postbox.exe", kPostbox, "C:\\Program Files\\Postbox"}}) {
        const PrefsGeneralesQt natif(UniChaine(racine) + c.cle, 0, PrefsGeneralesQt::Lecture,
                                     PrefsGeneralesQt::Registry64Format);
        EXPECT_EQ(natif.Donne("."), UniChaine(c.executable));
        EXPECT_EQ(natif.Donne("Path"), UniChaine(c.dossier));
        // Reading the same key through the 32-bit registry view must find nothing, which shows the
        // key was written only to the 64-bit view.
        const PrefsGeneralesQt vue32(UniChaine(racine) + c.cle, 0, PrefsGeneralesQt::Lecture,
                                     PrefsGeneralesQt::Registry32Format);
        EXPECT_FALSE(vue32.Existe(".")) << "la clé est dans la vue 64 bits seulement";
    }
}

TEST_F(TestsMachineDemo, LUtilisateurADeuxProfilsThunderbirdEtUnProfilPostbox) {
    // Paths relative to the roaming folder: two profiles under one client's folder and one under
    // the other's.
    const QString profils[] = {"Thunderbird\\Profiles\\k3j9x2ab.default-release",
                               "Thunderbird\\Profiles\\p7q4m1zz.Travail",
                               "PostboxApp\\Profiles\\x8f2c5kd.default"};
    for (const QString& profil : profils) {
        const UniChemin dossier = UniChemin(kRoaming) + UniChaine(profil);
        const json modules = LisJson(dossier + "extensions.json");
        // An unreadable extensions.json parses as discarded, so this assertion also stops on bad
        // JSON before at("addons") would throw.
        ASSERT_TRUE(modules.contains("addons")) << profil.toStdString();
        std::vector<std::string> identifiants;
        for (const json& module : modules.at("addons")) {
            identifiants.push_back(module.at("id"));
            EXPECT_EQ(module.at("location"), "app-builtin");
        }
        EXPECT_FALSE(identifiants.empty());
        // None of the listed add-ons may carry the connector's name, because the machine starts
        // without the connector in any profile.
        EXPECT_THAT(identifiants, Not(::testing::Contains(HasSubstr("brevalto"))));

        // As in Thunderbird, nothing about the compose toolbar until a compose window opens.
        const json barres = LisJson(dossier + "xulstore.json");
        EXPECT_TRUE(barres.contains("chrome://messenger/content/messenger.xhtml"));
        EXPECT_FALSE(barres.contains("chrome://messenger/content/messengercompose/messengercompose.xhtml"));
        EXPECT_THAT(LisFichier(dossier + "prefs.js").toStdString(),
                    HasSubstr("user_pref(\"mail.identity.id1.useremail\""));
    }
    // profiles.ini must point at the second profile with a forward-slash relative path.
    EXPECT_THAT(LisFichier(UniChemin(kRoaming) + "Thunderbird\\profiles.ini").toStdString(),
                HasSubstr("Path=Profiles/p7q4m1zz.Travail"));
}

TEST_F(TestsMachineDemo, LAgentEstInstalle) {
    const UniChemin zarozezs = "C:\\Program Files\\Vireline\\Zarozezs";
    for (const char* paquet :
         {"Thunderbird\\Brevalto.Thunderbird.78+.xpi", "Thunderbird\\Brevalto.Thunderbird.68+.xpi",
          "Postbox\\Brevalto.Postbox.7.xpi"}) {
        // section('\\', 1) keeps everything after the first backslash; for "Dir\\File.xpi" it
        // gives "File.xpi", which is then looked up under the build's extension folder.
        QFile construit(Binaire(QStringLiteral("extension/") + QString(paquet).section('\\', 1)));
        ASSERT_TRUE(construit.open(QIODevice::ReadOnly)) << paquet;
        // The installed package must match the built one byte for byte.
        EXPECT_EQ(LisFichier(zarozezs + paquet), construit.readAll()) << paquet;
    }

    const json manifeste = LisJson(zarozezs + "Firefox\\Bin\\com.brevalto.vireline.64.json");
    EXPECT_EQ(manifeste.at("name"), "com.brevalto.vireline");
    EXPECT_EQ(manifeste.at("type"), "stdio");
    EXPECT_EQ(manifeste.at("path"), "C:\\Program Files\\Vireline\\Bin\\vireline-hote.exe");
    EXPECT_FALSE(manifeste.at("description").get<std::string>().empty());
    // ElementsAre needs exactly these three identifiers, in this order.
    EXPECT_THAT(manifeste.at("allowed_extensions").get<std::vector<std::string>>(),
                ElementsAre("connecteur-thunderbird@brevalto.com", "connecteur-postbox@brevalto.com",
                            "connecteur-firefox@brevalto.com"));
}

TEST_F(TestsMachineDemo, ChaqueExecutableLanceLeClientDeMessagerie) {
    QFile f(Racine() + "/programmes.json");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Parsed with exceptions on, so malformed JSON makes the test fail with a throw.
    const json table = json::parse(f.readAll().toStdString());
    // Each executable maps to a command array: the built mail-client program, then "--application"
    // and the client's name.
    EXPECT_EQ(table.at(kThunderbird),
              json({Binaire("client-messagerie").toStdString(), "--application", "thunderbird"}));
    EXPECT_EQ(table.at(kPostbox),
              json({Binaire("client-messagerie").toStdString(), "--application", "postbox"}));
}

TEST_F(TestsMachineDemo, LaLangueDeLAgentResteIndefinieSaufDemande) {
    // With no language requested the agent's setting stays empty, yet Langue() must still return
    // 1.
    EXPECT_EQ(ReglagesMachine::DonneReglageAgent("langue"), QString());
    EXPECT_EQ(ReglagesMachine::Langue(), 1);

    QTemporaryDir autre;
    ASSERT_TRUE(autre.isValid());
    MachineDemo::Options options;
    options.langue = 3;
    // A second machine, built in its own temporary folder with language 3, must write "langue=3"
    // into its agent's settings file.
    MachineDemo::Cree(autre.path(), options);
    QFile reglages(autre.path() + "/agent/reglages.ini");
    ASSERT_TRUE(reglages.open(QIODevice::ReadOnly));
    EXPECT_THAT(reglages.readAll().toStdString(), HasSubstr("langue=3"));
    // Building that second machine must not change the process's machine folder, which stays at
    // the fixture's root.
    EXPECT_EQ(Machine::Dossier(), Racine()) << "la machine du processus revient à son choix";
}

// A failed creation never touches what was there and leaves nothing behind.
class TestsMachineDemoRefusee : public MachineDeTest {};

TEST_F(TestsMachineDemoRefusee, UnDossierQuiContientQuelqueChoseEstLaisseTelQuel) {
    // Writing to drive C puts a file under the root, so the root is no longer empty when Cree is
    // called.
    EcrisFichier("C:\\a-garder.txt", "ne pas toucher");
    try {
        MachineDemo::Cree(Racine());
        FAIL() << "la création aurait dû être refusée";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("n’est pas vide"));
    }
    EXPECT_EQ(LisFichier("C:\\a-garder.txt"), "ne pas toucher");
    // The root must still hold only the "C" folder of the drive written above, so the refused
    // creation added nothing.
    EXPECT_THAT(QDir(Racine()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), ElementsAre("C"));
}

TEST_F(TestsMachineDemoRefusee, SansLesFichiersDeLaConstructionRienNeResteDansLeDossier) {
    QTemporaryDir binaires;
    ASSERT_TRUE(binaires.isValid());
    MachineDemo::Options options;
    // An empty temporary folder stands in as the build-files folder, so every file Cree needs is
    // missing from it.
    options.dossierBinaires = binaires.path();
    try {
        MachineDemo::Cree(Racine(), options);
        FAIL() << "la création aurait dû échouer";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("introuvable"));
        // The message must name the folder that was searched, so the user can tell where files
        // were expected.
        EXPECT_THAT(e.what(), HasSubstr(binaires.path().toStdString()));
    }
    EXPECT_TRUE(QDir(Racine()).isEmpty());
    const QString nouveau = Racine() + "/nouveau";
    // For a target folder that does not yet exist, the failure must not leave that folder created.
    EXPECT_THROW(MachineDemo::Cree(nouveau, options), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(nouveau));
}

} // namespace
