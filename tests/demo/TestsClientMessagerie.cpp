/*
 * Runs the client-messagerie program as a separate process against a test machine folder whose
 * machine.ini names the user essai, then checks what it leaves behind. Each test first writes the
 * profile's extensions.json as the fixture minus its last add-on, and may copy a built package
 * into the profile. It then runs commands such as demarre, active, ecrit, desactive or quitte, in
 * the order a user would. Afterwards it compares the output and exit code, the entries of
 * extensions.json and the toolbar lists in xulstore.json, and the windows Bureau reports on the
 * desktop. A second fixture checks that the demo machine opens the client's window.
 */
#include "Bureau.h"
#include "ConstructeurZip.h"
#include "MachineDeTest.h"
#include "MachineDemo.h"
#include "RoutinesProcessus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The add-on id that replaces the fixture's sample id; its package is copied into the profile as
// "<id>.xpi".
const char* const kModule = "connecteur-thunderbird@brevalto.com";
// The compose button's id as expected in xulstore.json: the module id with '@' and '.' written as
// '_', followed by the compose-action suffix.
const char* const kBouton = "connecteur-thunderbird_brevalto_com-composeAction-toolbarbutton";
// The executable path that Thunderbird's window on the desktop must report.
const char* const kThunderbird = "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe";
// The user and profile of the shared fixture, so that its paths can be compared as they are.
const char* const kProfil = "C:\\Users\\essai\\AppData\\Roaming\\Thunderbird\\Profiles\\prof.default";
// A second profile, used only to show that one unreadable profile does not stop the others from
// being read.
const char* const kAutreProfil = "C:\\Users\\essai\\AppData\\Roaming\\Thunderbird\\Profiles\\travail";
// The key of the compose window in xulstore.json; Barre reads composeToolbar2 under it.
const char* const kFenetreComposition = "chrome://messenger/content/messengercompose/messengercompose.xhtml";

struct Resultat {
    // -1 when the client did not end normally, so a crash can never pass for exit code 0.
    int code = -1;
    std::string sortie;
    std::string erreurs;
};

// The fixture's text with our add-on in place of its sample one.
QByteArray TexteFixture() {
    QFile f(QStringLiteral(EXTENSIONS_THUNDERBIRD));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // Every occurrence of the sample id is replaced, so every field that mentions the id names our
    // module.
    return f.readAll().replace("connecteur@exemple.org", kModule);
}

ordered_json EntreeFixture() {
    // The last add-on of the fixture, now carrying our id, is the entry the client is expected to
    // write when it adds the package.
    return ordered_json::parse(TexteFixture().toStdString()).at("addons").back();
}

// The fixture as it was before the package was put in the profile.
QByteArray AvantAjout() {
    ordered_json document = ordered_json::parse(TexteFixture().toStdString());
    // Dropping the last entry leaves four add-ons, the count that UnPaquetDisparu checks after a
    // removal. Adding the package brings the count back to five.
    document["addons"].erase(document["addons"].size() - 1);
    return QByteArray::fromStdString(document.dump());
}

// Keys come out in ordered_json's insertion order, so comparing two lists also checks the order of
// the fields.
std::vector<std::string> Cles(const ordered_json& objet) {
    std::vector<std::string> cles;
    for (const auto& [cle, valeur] : objet.items())
        cles.push_back(cle);
    return cles;
}

class TestsClientMessagerie : public MachineDeTest {
protected:
    void SetUp() override {
        MachineDeTest::SetUp();
        QFile reglages(Racine() + "/machine.ini");
        ASSERT_TRUE(reglages.open(QIODevice::WriteOnly));
        // The user essai matches the C:\Users\essai paths of kProfil and kAutreProfil.
        reglages.write("[machine]\nutilisateur=essai\n");
    }

    // Adds --machine and --application thunderbird by default. UneMauvaiseUtilisationEstRefusee
    // and the help test turn them off to pass their own options or none.
    Resultat Lance(const QStringList& arguments, bool avecMachine = true, bool avecApplication = true) const {
        QStringList tous;
        if (avecMachine)
            tous << "--machine" << Racine();
        if (avecApplication)
            tous << "--application"
                 << "thunderbird";
        QProcess client;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        // A VIRELINE_MACHINE from the environment running the tests could stand in for a missing
        // --machine. The "aucune machine" case depends on this variable being absent.
        environnement.remove("VIRELINE_MACHINE");
        client.setProcessEnvironment(environnement);
        client.start(Binaire("client-messagerie"), tous + arguments);
        Resultat r;
        EXPECT_TRUE(client.waitForFinished(60000));
        r.code = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
        r.sortie = client.readAllStandardOutput().toStdString();
        r.erreurs = client.readAllStandardError().toStdString();
        return r;
    }

    // A profile here is just a folder whose extensions.json is the fixture before the package was
    // added.
    void CreeProfil(const UniChemin& profil) const { EcrisFichier(profil + "extensions.json", AvantAjout()); }

    // The package is named after kModule, as the client expects. The default is the Thunderbird
    // 78+ build.
    void AjoutePaquet(const UniChemin& profil, const char* paquet = "Brevalto.Thunderbird.78+.xpi") const {
        CopieDonnee(Binaire(QStringLiteral("extension/") + paquet),
                    profil + "extensions" + (QString(kModule) + ".xpi"));
    }

    ordered_json Lis(const UniChemin& fichier) const {
        // Parsing with exceptions off turns unreadable text into a discarded value instead of
        // throwing. A later at() on that value throws instead.
        return ordered_json::parse(LisFichier(fichier).toStdString(), nullptr, false);
    }

    ordered_json Module(const UniChemin& profil) const {
        const ordered_json modules = Lis(profil + "extensions.json");
        for (const ordered_json& module : modules.at("addons")) {
            if (module.at("id") == kModule)
                return module;
        }
        // Null when no entry has the id; the tests use is_null to check that the module was never
        // added or was removed.
        return nullptr;
    }

    std::string Barre(const UniChemin& profil, const char* cle) const {
        const ordered_json store = Lis(profil + "xulstore.json");
        // Gives an empty string when the key is missing. at() throws if the compose window or its
        // toolbar has no entry.
        return store.at(kFenetreComposition).at("composeToolbar2").value(cle, std::string());
    }

    static std::vector<QString> FenetresThunderbird() {
        std::vector<QString> fenetres;
        for (const Bureau::Fenetre& f : Bureau::Fenetres())
            fenetres.push_back(f.classe + " " + f.cheminExecutable);
        return fenetres;
    }
};

// demarre must append exactly one entry, leave every earlier entry unchanged, use the fixture's
// keys in the fixture's order, and open the client's window.
TEST_F(TestsClientMessagerie, AuDemarrageUnPaquetAjouteEstListeCommeLeFaitThunderbird) {
    CreeProfil(kProfil);
    AjoutePaquet(kProfil);
    const ordered_json avant = Lis(UniChemin(kProfil) + "extensions.json");

    const Resultat r = Lance({"demarre"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_THAT(r.sortie,
                HasSubstr("Profil prof.default : module connecteur-thunderbird@brevalto.com 3.2.0 ajouté"));

    const ordered_json apres = Lis(UniChemin(kProfil) + "extensions.json");
    EXPECT_EQ(apres.at("schemaVersion"), avant.at("schemaVersion"));
    ASSERT_EQ(apres.at("addons").size(), avant.at("addons").size() + 1);
    for (size_t i = 0; i < avant.at("addons").size(); ++i)
        EXPECT_EQ(apres.at("addons").at(i), avant.at("addons").at(i)) << "le module " << i << " a changé";

    const ordered_json attendu = EntreeFixture();
    const ordered_json entree = apres.at("addons").back();
    EXPECT_EQ(Cles(entree), Cles(attendu));
    for (const char* cle : {"id",
                            "type",
                            "active",
                            "userDisabled",
                            "seen",
                            "appDisabled",
                            "embedderDisabled",
                            "visible",
                            "hidden",
                            "location",
                            "path",
                            "rootURI",
                            "foreignInstall",
                            "installTelemetryInfo",
                            "signedState",
                            "signedTypes",
                            "targetApplications",
                            "userPermissions",
                            "optionalPermissions",
                            "requestedPermissions",
                            "manifestVersion",
                            "incognito",
                            "optionsBrowserStyle",
                            "strictCompatibility",
                            "softDisabled"})
        EXPECT_EQ(entree.at(cle), attendu.at(cle)) << cle;
    // The version and the displayed name come from the package's manifest, not from the fixture
    // entry.
    EXPECT_EQ(entree.at("version"), "3.2.0");
    EXPECT_EQ(entree.at("defaultLocale").at("name"), "Connecteur Brevalto");

    // Exactly one window, the client's own.
    EXPECT_THAT(FenetresThunderbird(), ElementsAre(QString("MozillaWindowClass ") + kThunderbird));
}

// The first run has no command and starts Thunderbird. The package is copied only afterwards, so
// the later demarre must find the client already open and leave extensions.json without the
// module.
TEST_F(TestsClientMessagerie, UnClientDejaOuvertNeRelitPasSesProfils) {
    CreeProfil(kProfil);
    ASSERT_EQ(Lance({}).code, 0) << "sans commande, le client démarre";
    AjoutePaquet(kProfil);
    const Resultat r = Lance({"demarre"});
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.sortie, HasSubstr("Thunderbird est déjà ouvert"));
    EXPECT_TRUE(Module(kProfil).is_null());
    EXPECT_EQ(FenetresThunderbird().size(), 1u);
}

// As in Thunderbird: enabling records nothing about the compose toolbar; the
// first compose window places the button at the end of the default buttons,
// and disabling keeps it in both lists.
TEST_F(TestsClientMessagerie, LaPremiereFenetreDeRedactionPlaceLeBoutonQueLaDesactivationGarde) {
    CreeProfil(kProfil);
    AjoutePaquet(kProfil);
    ASSERT_EQ(Lance({"demarre"}).code, 0);
    // Kept so the test can check that activation leaves xulstore.json byte for byte as it was.
    const QByteArray barreAvant = LisFichier(UniChemin(kProfil) + "xulstore.json");

    Resultat r = Lance({"active", kModule});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    ordered_json module = Module(kProfil);
    EXPECT_EQ(module.at("active"), true);
    EXPECT_EQ(module.at("userDisabled"), false);
    EXPECT_EQ(module.at("seen"), true);
    EXPECT_EQ(LisFichier(UniChemin(kProfil) + "xulstore.json"), barreAvant);

    r = Lance({"ecrit"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie, "Profil prof.default : bouton de connecteur-thunderbird@brevalto.com placé dans la "
                        "barre de rédaction\nFenêtre de rédaction ouverte\n");
    // Thunderbird's default compose buttons, with ours appended after button-attach.
    const std::string placee =
        std::string("button-send,separator,button-encryption,button-encryption-options,"
                    "button-address,spellingButton,button-save,button-contacts,spring,"
                    "button-attach,") +
        kBouton;
    EXPECT_EQ(Barre(kProfil, "currentset"), placee);
    EXPECT_EQ(Barre(kProfil, "extensionset"), kBouton);
    EXPECT_EQ(FenetresThunderbird().size(), 2u) << "la fenêtre principale et celle de rédaction";

    // Disabling must keep the button in both currentset and extensionset.
    r = Lance({"desactive", kModule});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    module = Module(kProfil);
    EXPECT_EQ(module.at("active"), false);
    EXPECT_EQ(module.at("userDisabled"), true);
    EXPECT_EQ(Barre(kProfil, "currentset"), placee);
    EXPECT_EQ(Barre(kProfil, "extensionset"), kBouton);
}

// Writing with the client closed starts it first, as "thunderbird -compose"
// does; an add-on that is disabled, or has no compose action, gets no button.
TEST_F(TestsClientMessagerie, EcrireDemarreLeClientEtNePlaceQueLesBoutonsDesModulesActifs) {
    CreeProfil(kProfil);
    AjoutePaquet(kProfil);
    // A second add-on, named after its own id, which stays disabled until it is activated below.
    CopieDonnee(Binaire("extension/Brevalto.Postbox.7.xpi"),
                UniChemin(kProfil) + "extensions\\connecteur-postbox@brevalto.com.xpi");

    Resultat r = Lance({"ecrit"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    // With Thunderbird closed, ecrit first reads the profiles, so the package is added. It stays
    // disabled, so no button is placed.
    EXPECT_THAT(r.sortie, HasSubstr("module connecteur-thunderbird@brevalto.com 3.2.0 ajouté, désactivé\n"));
    EXPECT_THAT(r.sortie, HasSubstr("Thunderbird est ouvert\nFenêtre de rédaction ouverte\n"));
    EXPECT_THAT(r.sortie, Not(HasSubstr("placé")));
    EXPECT_EQ(FenetresThunderbird().size(), 2u);
    const ordered_json fenetre = Lis(UniChemin(kProfil) + "xulstore.json").at(kFenetreComposition);
    // The compose window entry holds only its window key: opening it recorded nothing about the
    // toolbar.
    EXPECT_THAT(Cles(fenetre), ElementsAre("msgcomposeWindow")) << "rien sur la barre";

    ASSERT_EQ(Lance({"active", "connecteur-postbox@brevalto.com"}).code, 0);
    r = Lance({"ecrit"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    // Only the newly active Postbox add-on gets a button; ours, still disabled, stays off the
    // toolbar.
    EXPECT_EQ(r.sortie, "Profil prof.default : bouton de connecteur-postbox@brevalto.com placé dans la barre "
                        "de rédaction\nFenêtre de rédaction ouverte\n");
    EXPECT_THAT(Barre(kProfil, "currentset"), Not(HasSubstr(kBouton)));
}

TEST_F(TestsClientMessagerie, UnBoutonRetireParLUtilisateurNeRevientPasSeul) {
    CreeProfil(kProfil);
    AjoutePaquet(kProfil);
    ASSERT_EQ(Lance({"demarre"}).code, 0);
    ASSERT_EQ(Lance({"active", kModule}).code, 0);
    ASSERT_EQ(Lance({"ecrit"}).code, 0);

    // After masque-bouton, neither a compose window nor disabling and re-enabling the module puts
    // the button back; only montre-bouton does.
    EXPECT_EQ(Lance({"masque-bouton", kModule}).code, 0);
    EXPECT_THAT(Barre(kProfil, "currentset"), Not(HasSubstr(kBouton)));
    EXPECT_EQ(Lance({"ecrit"}).code, 0);
    EXPECT_EQ(Lance({"desactive", kModule}).code, 0);
    EXPECT_EQ(Lance({"active", kModule}).code, 0);
    EXPECT_EQ(Lance({"ecrit"}).code, 0);
    EXPECT_THAT(Barre(kProfil, "currentset"), Not(HasSubstr(kBouton)));
    EXPECT_EQ(Lance({"montre-bouton", kModule}).code, 0);
    EXPECT_THAT(Barre(kProfil, "currentset"), HasSubstr(kBouton));
}

// Another program's window has the same class MozillaWindowClass. quitte must close only
// Thunderbird's window, which is told apart by its executable path.
TEST_F(TestsClientMessagerie, QuitterFermeLaFenetre) {
    CreeProfil(kProfil);
    ASSERT_EQ(Lance({"demarre"}).code, 0);
    Bureau::OuvreFenetre("MozillaWindowClass", "C:\\Program Files\\Mozilla Firefox\\firefox.exe");

    Resultat r = Lance({"quitte"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, "Thunderbird est fermé\n");
    ASSERT_EQ(Bureau::Fenetres().size(), 1u) << "la fenêtre de Firefox reste";
    EXPECT_EQ(Bureau::Fenetres().front().cheminExecutable, "C:\\Program Files\\Mozilla Firefox\\firefox.exe");

    // Quitting again is not an error: the client exits 0 and says Thunderbird was not open.
    r = Lance({"quitte"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, "Thunderbird n’était pas ouvert\n");
}

TEST_F(TestsClientMessagerie, EtatDitSiLeClientEstOuvertEtListeLesModules) {
    CreeProfil(kProfil);
    AjoutePaquet(kProfil);
    ASSERT_EQ(Lance({"demarre"}).code, 0);
    ASSERT_EQ(Lance({"active", kModule}).code, 0);
    ASSERT_EQ(Lance({"ecrit"}).code, 0);

    const Resultat r = Lance({"etat"});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    // Add-ons are listed in extensions.json order: the four fixture entries, then ours with its
    // toolbar button noted.
    EXPECT_EQ(r.sortie,
              "Thunderbird : ouvert\n"
              "Profil prof.default\n"
              "  tbpro-system-add-on@thunderbird.net 2.0.30 : activé\n"
              "  default-theme@mozilla.org 1.4.2 : activé\n"
              "  thunderbird-compact-light@mozilla.org 1.3.2 : désactivé\n"
              "  thunderbird-compact-dark@mozilla.org 1.3.2 : désactivé\n"
              "  connecteur-thunderbird@brevalto.com 3.2.0 : activé, bouton dans la barre de rédaction\n");
}

TEST_F(TestsClientMessagerie, UnPaquetDisparuEstRetireAvecSonBouton) {
    CreeProfil(kProfil);
    AjoutePaquet(kProfil);
    ASSERT_EQ(Lance({"demarre"}).code, 0);
    ASSERT_EQ(Lance({"active", kModule}).code, 0);
    ASSERT_EQ(Lance({"ecrit"}).code, 0);
    ASSERT_THAT(Barre(kProfil, "extensionset"), HasSubstr(kBouton));
    // Thunderbird is closed so that the next demarre reads the profile again.
    ASSERT_EQ(Lance({"quitte"}).code, 0);

    // A package named after another add-on than its own is ignored.
    CopieDonnee(Binaire("extension/Brevalto.Postbox.7.xpi"),
                UniChemin(kProfil) + "extensions\\autre@exemple.org.xpi");
    // With its package gone, the module must be removed together with its button from both toolbar
    // lists.
    ASSERT_TRUE(QFile::remove(Hote(UniChemin(kProfil) + "extensions" + (QString(kModule) + ".xpi"))));
    Resultat r = Lance({"demarre"});
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.sortie,
                HasSubstr("module connecteur-thunderbird@brevalto.com retiré, son paquet a disparu"));
    // A misnamed package is reported on the error output, yet the command still exits 0.
    EXPECT_THAT(
        r.erreurs,
        HasSubstr("le paquet ne porte pas le nom de son module (connecteur-postbox@brevalto.com.xpi)"));
    EXPECT_TRUE(Module(kProfil).is_null());
    // Four: the fixture entries without ours, and no entry for the misnamed package.
    EXPECT_EQ(Lis(UniChemin(kProfil) + "extensions.json").at("addons").size(), 4u);
    EXPECT_THAT(Barre(kProfil, "currentset"), Not(HasSubstr(kBouton)));
    EXPECT_THAT(Barre(kProfil, "extensionset"), Not(HasSubstr(kBouton)));
}

TEST_F(TestsClientMessagerie, UnPaquetPlusRecentMetAJourLeModuleSansChangerSonEtat) {
    CreeProfil(kProfil);
    AjoutePaquet(kProfil);
    ASSERT_EQ(Lance({"demarre"}).code, 0);
    ASSERT_EQ(Lance({"active", kModule}).code, 0);
    ASSERT_EQ(Lance({"quitte"}).code, 0);

    const std::string manifeste =
        R"({"manifest_version": 2, "name": "Connecteur Brevalto", "version": "3.3.0",
        "browser_specific_settings": {"gecko": {"id": "connecteur-thunderbird@brevalto.com"}}})";
    // The new package is a zip holding only a manifest with the same id and version 3.3.0.
    ASSERT_TRUE(CreeZip(Hote(UniChemin(kProfil) + "extensions" + (QString(kModule) + ".xpi")),
                        {{"manifest.json", QByteArray::fromStdString(manifeste)}}));
    const Resultat r = Lance({"demarre"});
    EXPECT_EQ(r.code, 0) << r.erreurs;
    EXPECT_THAT(r.sortie, HasSubstr("module connecteur-thunderbird@brevalto.com 3.3.0 mis à jour"));
    const ordered_json module = Module(kProfil);
    EXPECT_EQ(module.at("version"), "3.3.0");
    EXPECT_EQ(module.at("active"), true);
    // Still five entries: the update replaced the existing entry instead of adding a second one.
    EXPECT_EQ(Lis(UniChemin(kProfil) + "extensions.json").at("addons").size(), 5u);
}

// For each unreadable extensions.json in kProfil, demarre must exit 1 and name the file and the
// reason. The file must stay unchanged, kAutreProfil must still be read, and one window must be
// opened. active must also fail with code 1 without touching the file.
TEST_F(TestsClientMessagerie, UnFichierIllisibleEstSignaleEtLaisseTelQuel) {
    struct Cas {
        const char* nom;
        QByteArray contenu;
        const char* raison;
    };
    // The nested case sends 100000 open brackets, far beyond the limit of 100 levels that the
    // message names.
    const Cas cas[] = {
        {"json tronqué", "{\"schemaVersion\":37,\"addons\":[{\"id\":", "JSON invalide à l’octet"},
        {"sans liste", "{\"schemaVersion\":37,\"addons\":{}}", "pas de liste « addons »"},
        {"module sans identifiant", "{\"addons\":[{\"version\":\"1.0\"}]}",
         "un module de « addons » n’a pas d’identifiant"},
        {"pas un objet", "[]", "le document n’est pas un objet JSON"},
        {"imbriqué", QByteArray(100000, '[') + QByteArray(100000, ']'),
         "JSON imbriqué sur plus de 100 niveaux"},
    };
    for (const Cas& c : cas) {
        // Rewritten on every round, so that a non-null Module(kAutreProfil) shows that this
        // round's demarre added the module.
        CreeProfil(kAutreProfil);
        AjoutePaquet(kAutreProfil);
        EcrisFichier(UniChemin(kProfil) + "extensions.json", c.contenu);
        AjoutePaquet(kProfil);

        const Resultat r = Lance({"demarre"});
        EXPECT_EQ(r.code, 1) << c.nom;
        EXPECT_THAT(r.erreurs, HasSubstr(std::string(kProfil) + "\\extensions.json : " + c.raison)) << c.nom;
        EXPECT_THAT(r.erreurs, HasSubstr("fichier laissé tel quel")) << c.nom;
        EXPECT_EQ(LisFichier(UniChemin(kProfil) + "extensions.json"), c.contenu) << c.nom;
        EXPECT_FALSE(Module(kAutreProfil).is_null()) << c.nom << " : l’autre profil est lu quand même";
        EXPECT_EQ(FenetresThunderbird().size(), 1u) << c.nom;

        EXPECT_EQ(Lance({"active", kModule}).code, 1) << c.nom;
        EXPECT_EQ(LisFichier(UniChemin(kProfil) + "extensions.json"), c.contenu) << c.nom;
        // Closes the client so the next case starts with Thunderbird closed; its result is not
        // checked.
        Lance({"quitte"});
    }
}

TEST_F(TestsClientMessagerie, UnXulstoreIllisibleEmpecheLActivationDeCeProfil) {
    CreeProfil(kProfil);
    AjoutePaquet(kProfil);
    ASSERT_EQ(Lance({"demarre"}).code, 0);
    // currentset is a number where a list of ids in a string is expected.
    const QByteArray barre =
        QByteArray("{\"") + kFenetreComposition + "\":{\"composeToolbar2\":{\"currentset\":7}}}";
    EcrisFichier(UniChemin(kProfil) + "xulstore.json", barre);
    const QByteArray modules = LisFichier(UniChemin(kProfil) + "extensions.json");

    // Activation must fail and write neither file when the toolbar store has the wrong shape.
    const Resultat r = Lance({"active", kModule});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.erreurs,
                HasSubstr("xulstore.json : la barre de la fenêtre de rédaction n’a pas la forme attendue"));
    EXPECT_EQ(LisFichier(UniChemin(kProfil) + "xulstore.json"), barre);
    EXPECT_EQ(LisFichier(UniChemin(kProfil) + "extensions.json"), modules);
}

// A toolbar store nested deeper than any real one is refused with a message,
// not copied until the stack runs out.
TEST_F(TestsClientMessagerie, UnXulstoreTropImbriqueEstRefuse) {
    CreeProfil(kProfil);
    AjoutePaquet(kProfil);
    ASSERT_EQ(Lance({"demarre"}).code, 0);
    ASSERT_EQ(Lance({"active", kModule}).code, 0);
    // The deep nesting sits under the compose window key, where the toolbar is read.
    const QByteArray barre = QByteArray("{\"") + kFenetreComposition + "\":" + QByteArray(100000, '[') +
                             QByteArray(100000, ']') + "}";
    EcrisFichier(UniChemin(kProfil) + "xulstore.json", barre);

    // Showing and hiding the button must both be refused with the nesting message and leave the
    // file as it was.
    for (const char* commande : {"montre-bouton", "masque-bouton"}) {
        const Resultat r = Lance({commande, kModule});
        EXPECT_EQ(r.code, 1) << commande;
        EXPECT_THAT(r.erreurs, HasSubstr("xulstore.json : JSON imbriqué sur plus de 100 niveaux"))
            << commande;
    }
    EXPECT_EQ(LisFichier(UniChemin(kProfil) + "xulstore.json"), barre);
}

// With no profile at all, demarre creates one whose name ends in .default-release. Its
// extensions.json holds three add-ons, and profiles.ini points to it as Profiles/<name>.
TEST_F(TestsClientMessagerie, LePremierDemarrageCreeUnProfil) {
    const Resultat r = Lance({"demarre"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_THAT(r.sortie, HasSubstr("Premier démarrage : profil "));
    const QStringList profils = QDir(Hote("C:\\Users\\essai\\AppData\\Roaming\\Thunderbird\\Profiles"))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(profils.size(), 1);
    EXPECT_TRUE(profils.front().endsWith(".default-release"));
    const UniChemin profil =
        UniChemin("C:\\Users\\essai\\AppData\\Roaming\\Thunderbird\\Profiles") + UniChaine(profils.front());
    EXPECT_EQ(Lis(profil + "extensions.json").at("addons").size(), 3u);
    EXPECT_THAT(LisFichier("C:\\Users\\essai\\AppData\\Roaming\\Thunderbird\\profiles.ini").toStdString(),
                HasSubstr(("Path=Profiles/" + profils.front()).toStdString()));
}

TEST_F(TestsClientMessagerie, UneMauvaiseUtilisationEstRefusee) {
    CreeProfil(kProfil);
    struct Cas {
        QStringList arguments;
        bool avecMachine;
        bool avecApplication;
        const char* message;
    };
    // Each misuse must exit 2 with its message on the error output.
    const Cas cas[] = {
        {{"inconnue"}, true, true, "commande inconnue : inconnue"},
        {{"active"}, true, true, "la commande active demande un identifiant de module"},
        {{"etat", "en-trop"}, true, true, "la commande etat ne prend pas d’argument"},
        {{"active", "absent@exemple.org"},
         true,
         true,
         "aucun profil de Thunderbird ne liste le module : absent@exemple.org"},
        {{"--application", "firefox", "etat"}, true, false, "application inconnue : firefox"},
        {{"etat"}, true, false, "indiquez --application thunderbird ou postbox"},
        {{"etat"}, false, true, "aucune machine : indiquez --machine DOSSIER ou VIRELINE_MACHINE"},
        {{"--machine", "/dossier/absent", "etat"},
         false,
         true,
         "le dossier de la machine n’existe pas : /dossier/absent"},
        {{"--bavard"}, true, true, "bavard"},
    };
    for (const Cas& c : cas) {
        const Resultat r = Lance(c.arguments, c.avecMachine, c.avecApplication);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_THAT(r.erreurs, HasSubstr(c.message));
    }
    // No refused call may change the profile or open a window.
    EXPECT_EQ(LisFichier(UniChemin(kProfil) + "extensions.json"), AvantAjout());
    EXPECT_TRUE(Bureau::Fenetres().empty());
}

// --langue en switches help and errors to English; no French " : " spacing may remain. After "--",
// --help is taken as a command name, so it is refused as an unknown command.
TEST_F(TestsClientMessagerie, LAideEtLaVersionParlentLaLangueChoisie) {
    const Resultat francais = Lance({"--help"}, false, false);
    EXPECT_EQ(francais.code, 0);
    EXPECT_THAT(francais.sortie, HasSubstr("Usage : client-messagerie [options] [COMMANDE [ID]]\n"));
    EXPECT_THAT(francais.sortie, HasSubstr("  -v, --version         la version du client\n"));
    const Resultat anglais = Lance({"--langue", "en", "--help"}, false, false);
    EXPECT_EQ(anglais.code, 0);
    EXPECT_THAT(anglais.sortie, HasSubstr("Usage: client-messagerie [options] [COMMAND [ID]]\n"));
    EXPECT_THAT(anglais.sortie, HasSubstr("  etat                  says whether the client is open"));
    EXPECT_THAT(anglais.sortie, Not(HasSubstr("Displays")));
    EXPECT_THAT(anglais.sortie, Not(HasSubstr(" : ")));
    const Resultat version = Lance({"-v"}, false, false);
    EXPECT_EQ(version.sortie, "client-messagerie 1.0\n");
    const Resultat refus = Lance({"--langue", "en", "--bavard"}, false, false);
    EXPECT_EQ(refus.code, 2);
    EXPECT_EQ(refus.erreurs, "client-messagerie: unknown option: --bavard (see --help)\n");
    const Resultat apres = Lance({"--", "--help"});
    EXPECT_EQ(apres.code, 2);
    EXPECT_THAT(apres.erreurs, HasSubstr("commande inconnue : --help"));
}

// On the demo machine, starting Thunderbird's executable as the module does starts the stand-in.
class TestsClientSurMachineDemo : public MachineDeTest {};

// The executable is launched with its name in capitals, yet the window reports the path as
// kThunderbird spells it.
TEST_F(TestsClientSurMachineDemo, LancerLExecutableOuvreLaFenetreDuClient) {
    ASSERT_NO_THROW(MachineDemo::Cree(Racine()));
    ASSERT_TRUE(RoutinesProcessus::LanceDetache("C:\\Program Files\\Mozilla Thunderbird\\THUNDERBIRD.EXE"));
    QElapsedTimer chrono;
    chrono.start();
    // The launch is detached, so the desktop is polled every 50 ms for up to 30 s until a window
    // appears.
    while (Bureau::Fenetres().empty() && chrono.elapsed() < 30000)
        QThread::msleep(50);
    ASSERT_EQ(Bureau::Fenetres().size(), 1u);
    EXPECT_EQ(Bureau::Fenetres().front().classe, "MozillaWindowClass");
    EXPECT_EQ(Bureau::Fenetres().front().cheminExecutable, kThunderbird);
}

} // namespace
