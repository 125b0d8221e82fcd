// The module and the connector packages against Debian's real Thunderbird: each
// case copies a package with the module's own code into a profile of the
// machine folder, starts Thunderbird once on that profile, then reads with the
// module what Thunderbird wrote.
#include "BarreComposition.h"
#include "InstallationAgent.h"
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"
#include "PrefsGeneralesQt.h"
#include "ThunderbirdReel.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using nlohmann::json;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const char* const kBouton = "connecteur-thunderbird_brevalto_com-composeAction-toolbarbutton";
const char* const kFenetreComposition = "chrome://messenger/content/messengercompose/messengercompose.xhtml";
const char* const kProfil = "essai.default-release";
// What the module needs to see a profile; Thunderbird takes it for a list of
// an older schema and rebuilds it.
const QByteArray kListeAvantThunderbird = R"({"schemaVersion":0,"addons":[]})";
// The native-messaging host the add-on asks for, and the key the module registers.
const char* const kHoteNatif = "com.brevalto.vireline";

// The read end of a FIFO made for the test. Opened without waiting, so a writer
// that opens it later does not block; each read waits on the pipe until a deadline.
class Tube {
public:
    explicit Tube(const QString& chemin) {
        if (::mkfifo(QFile::encodeName(chemin).constData(), 0600) != 0)
            throw std::runtime_error("FIFO non créée : " + chemin.toStdString() + " : " +
                                     std::strerror(errno));
        descripteur = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descripteur < 0)
            throw std::runtime_error("FIFO non ouverte : " + chemin.toStdString());
    }
    ~Tube() { ::close(descripteur); }
    Tube(const Tube&) = delete;
    Tube& operator=(const Tube&) = delete;

    std::string LisLigne(QDeadlineTimer limite) {
        for (std::size_t fin = lu.find('\n');; fin = lu.find('\n')) {
            if (fin != std::string::npos) {
                const std::string ligne = lu.substr(0, fin);
                lu.erase(0, fin + 1);
                return ligne;
            }
            AttendsOctets(limite);
        }
    }

private:
    void AttendsOctets(QDeadlineTimer limite) {
        pollfd attente{descripteur, POLLIN, 0};
        if (::poll(&attente, 1, static_cast<int>(limite.remainingTime())) != 1)
            throw std::runtime_error("rien n’est venu par la FIFO à temps ; déjà lu : " + lu);
        char octets[4096];
        const ssize_t n = ::read(descripteur, octets, sizeof octets);
        if (n <= 0)
            throw std::runtime_error("la FIFO a été fermée ; déjà lu : " + lu);
        lu.append(octets, static_cast<std::size_t>(n));
    }

    int descripteur = -1;
    std::string lu;
};

class TestsThunderbirdReel : public MachineMozillaDeTest {
protected:
    void SetUp() override {
        MachineMozillaDeTest::SetUp();
        if (!ThunderbirdReel::Programme().isEmpty())
            return;
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "thunderbird n’est pas installé, et CI exige ces tests (scripts/prepare client-reel)";
        GTEST_SKIP() << "thunderbird n’est pas installé : scripts/prepare client-reel l’installe";
    }

    // Thunderbird of the version of `pe` installed, the agent's Thunderbird package
    // with these bytes, and a profile for the real client; answers the profile.
    UniChemin PrepareMachine(const char* pe, const char* paquet, const QByteArray& contenu,
                             bool activationAutomatique) {
        InstalleThunderbird(pe);
        EcrisFichier(UniChemin(kConnecteurs) + UniChaine("Thunderbird") + UniChaine(paquet), contenu);
        const UniChemin profil = AjouteProfil(kProfilsThunderbird, kProfil, kListeAvantThunderbird);
        ThunderbirdReel::PrepareProfil(Hote(profil), activationAutomatique);
        return profil;
    }
    UniChemin PrepareMachine(const char* pe, const char* paquet, bool activationAutomatique) {
        QFile construit(Binaire(QStringLiteral("extension/") + paquet));
        EXPECT_TRUE(construit.open(QIODevice::ReadOnly)) << paquet;
        return PrepareMachine(pe, paquet, construit.readAll(), activationAutomatique);
    }

    // The package copied into every profile as the add step does it.
    static void CopieParLeModule() {
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        ASSERT_TRUE(integration.InstalleConnecteur());
    }
    // The add-on's state and its button as the module's verifications read them.
    static eEtatConnecteur Etat() {
        return IntegrationThunderbirdWin("Thunderbird.Multiversions.x86", nullptr).DonneEtatConnecteur();
    }
    static bool Visible() {
        return IntegrationThunderbirdWin("Thunderbird.Multiversions.x86", nullptr).ConnecteurEstVisible();
    }

    // The host manifest that the module registers for the current user, read as
    // Thunderbird on Windows reads it, through the registry key named after the host.
    json ManifesteEnregistre() const {
        const UniChaine cle =
            UniChaine("HKEY_CURRENT_USER\\Software\\Mozilla\\NativeMessagingHosts\\") + UniChaine(kHoteNatif);
        return LisJson(PrefsGeneralesQt(cle, 0, 0, PrefsGeneralesQt::NativeFormat).Donne(".", UniChaine()));
    }

    json LisJson(const UniChemin& fichier) const {
        return json::parse(LisFichier(fichier).toStdString(), nullptr, false);
    }
    // The connector's entry in the profile's add-on list.
    json Entree(const UniChemin& profil) const {
        for (const json& module :
             LisJson(profil + UniChaine("extensions.json")).value("addons", json::array()))
            if (module.value("id", std::string()) == kIdThunderbird)
                return module;
        return nullptr;
    }
    json Barre(const UniChemin& profil) const {
        const json store = LisJson(profil + UniChaine("xulstore.json"));
        return store.contains(kFenetreComposition)
                   ? store.at(kFenetreComposition).value("composeToolbar2", json())
                   : json();
    }
};

TEST_F(TestsThunderbirdReel, LePaquetCopieParLeModuleEstListeInactifPuisActifAvecLActivationAutomatique) {
    struct Cas {
        bool activationAutomatique;
        eEtatConnecteur etat;
    };
    for (const Cas& c : {Cas{false, Inactif}, Cas{true, Actif}}) {
        SCOPED_TRACE(c.activationAutomatique ? "activation automatique" : "module chargé à côté");
        TearDown();
        SetUp();
        const UniChemin profil = PrepareMachine("pe/thunderbird-91.0.exe", "Brevalto.Thunderbird.78+.xpi",
                                                c.activationAutomatique);
        CopieParLeModule();
        EXPECT_EQ(Etat(), Absent) << "Thunderbird n’a pas encore vu le paquet";

        ThunderbirdReel thunderbird(Hote(profil));
        thunderbird.Quitte();

        EXPECT_EQ(Etat(), c.etat);
        const json entree = Entree(profil);
        ASSERT_TRUE(entree.is_object()) << thunderbird.Erreurs().toStdString();
        EXPECT_EQ(entree.at("location"), "app-profile");
        EXPECT_EQ(entree.at("userDisabled"), !c.activationAutomatique);
        EXPECT_EQ(entree.at("appDisabled"), false);
        EXPECT_FALSE(Visible()) << "aucune fenêtre de rédaction n’a été ouverte";
        EXPECT_TRUE(Barre(profil).is_null());
    }
}

// The path of every real user: the button is placed when a compose window first
// opens with the add-on enabled, and written down when Thunderbird quits.
TEST_F(TestsThunderbirdReel, UneFenetreDeRedactionPlaceLeBoutonQueLeModuleVoit) {
    const UniChemin profil = PrepareMachine("pe/thunderbird-91.0.exe", "Brevalto.Thunderbird.78+.xpi", true);
    CopieParLeModule();
    EXPECT_FALSE(Visible());

    ThunderbirdReel thunderbird(Hote(profil), {"-compose"});
    EXPECT_EQ(thunderbird.Script("attends-bouton.js", {kBouton, "ferme"}), true);
    thunderbird.Quitte();

    EXPECT_TRUE(Visible());
    // The client stand-in places the button the same way on a profile that never had one.
    const UniChemin simule = AjouteProfil(kProfilsThunderbird, "simule", kListeAvantThunderbird);
    BarreComposition barre(simule);
    barre.Lis();
    barre.PlaceBouton(kIdThunderbird);
    barre.Enregistre();
    EXPECT_EQ(Barre(profil), Barre(simule)) << thunderbird.Erreurs().toStdString();
    EXPECT_EQ(Barre(profil).value("extensionset", std::string()), kBouton);
}

TEST_F(TestsThunderbirdReel, UnModuleDesactiveGardeSonBouton) {
    const UniChemin profil = PrepareMachine("pe/thunderbird-91.0.exe", "Brevalto.Thunderbird.78+.xpi", true);
    CopieParLeModule();

    ThunderbirdReel thunderbird(Hote(profil), {"-compose"});
    EXPECT_EQ(thunderbird.Script("attends-bouton.js", {kBouton, "ferme"}), true);
    EXPECT_EQ(thunderbird.Script("desactive-module.js", {kIdThunderbird}), true);
    thunderbird.Quitte();

    EXPECT_EQ(Etat(), Inactif);
    EXPECT_TRUE(Visible());
    const json barre = Barre(profil);
    EXPECT_THAT(barre.value("currentset", std::string()), HasSubstr(kBouton));
    EXPECT_EQ(barre.value("extensionset", std::string()), kBouton);
}

// The add-on's button reaches the host through the manifest the module registers:
// that manifest, its path pointed at the test's host, where Thunderbird on Linux
// looks for it in the user's home. Thunderbird itself checks the manifest's name,
// type and allowed add-ons. The host's answer comes back as the corrected text of
// the message, which the add-on writes into the compose window.
TEST_F(TestsThunderbirdReel, LeBoutonParleAuClientNatifQueLeModuleEnregistre) {
    ASSERT_NO_THROW(InstallationAgent::Installe(Racine()));
    const UniChemin profil = PrepareMachine("pe/thunderbird-91.0.exe", "Brevalto.Thunderbird.78+.xpi", true);
    CopieParLeModule();
    ASSERT_TRUE(
        IntegrationThunderbirdWin("Thunderbird.Multiversions.x86", nullptr).InstalleClientNatif(false));
    json manifeste = ManifesteEnregistre();
    ASSERT_TRUE(manifeste.is_object());
    manifeste["path"] = Binaire(QStringLiteral("hote-natif-essai")).toStdString();

    ThunderbirdReel thunderbird(Hote(profil), {"-compose", "subject=Essai,body=Bonjour,format=2"});
    const QString dossier = thunderbird.Maison() + "/.mozilla/native-messaging-hosts";
    ASSERT_TRUE(QDir().mkpath(dossier));
    QFile fichier(dossier + QLatin1Char('/') + kHoteNatif + ".json");
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(QByteArray::fromStdString(manifeste.dump(2)));
    fichier.close();
    Tube recus(dossier + "/messages-recus");

    const json texte = thunderbird.Script("attends-bouton.js", {kBouton, "clique"});
    const QDeadlineTimer limite(30 * 1000);
    const std::string appelant = recus.LisLigne(limite);
    const json message = json::parse(recus.LisLigne(limite), nullptr, false);
    thunderbird.Quitte();

    EXPECT_EQ(appelant, kIdThunderbird);
    ASSERT_TRUE(message.is_object());
    EXPECT_TRUE(message.value("onglet", json()).is_number_integer()) << message.dump();
    EXPECT_EQ(message, json({{"type", "verifieTexte"},
                             {"onglet", message.value("onglet", json())},
                             {"html", false},
                             {"sujet", "Essai"},
                             {"texte", "Bonjour"}}));
    EXPECT_EQ(texte, "Corrigé : Bonjour") << thunderbird.Erreurs().toStdString();
}

// A package with a fault in its manifest and in its background script shows
// that a fault of the real packages would be seen.
QByteArray PaquetFautif() {
    return OctetsZip({{"manifest.json",
                       R"({"manifest_version": 2, "name": "Témoin", "version": "3.2.0", "inconnue": 1,
                          "browser_specific_settings": {"gecko": {"id": "connecteur-thunderbird@brevalto.com"}},
                          "background": {"scripts": ["background.js"]}})"},
                      {"background.js", "fonctionIndefinie();\n"}});
}

TEST_F(TestsThunderbirdReel, LesPaquetsSeChargentSansErreur) {
    struct Cas {
        const char* nom;
        const char* pe;
        const char* paquet;
        QByteArray contenu; // empty: the package of the build
        std::vector<std::string> messages;
    };
    const Cas cas[] = {
        {"68+", "pe/thunderbird-68.0.exe", "Brevalto.Thunderbird.68+.xpi", {}, {}},
        {"78+", "pe/thunderbird-91.0.exe", "Brevalto.Thunderbird.78+.xpi", {}, {}},
        {"témoin fautif",
         "pe/thunderbird-91.0.exe",
         "Brevalto.Thunderbird.78+.xpi",
         PaquetFautif(),
         {"Warning processing inconnue", "ReferenceError: fonctionIndefinie is not defined"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        const UniChemin profil = c.contenu.isEmpty() ? PrepareMachine(c.pe, c.paquet, true)
                                                     : PrepareMachine(c.pe, c.paquet, c.contenu, true);
        CopieParLeModule();

        ThunderbirdReel thunderbird(Hote(profil));
        const json chargement = thunderbird.Script("messages-module.js", {kIdThunderbird});
        thunderbird.Quitte();

        EXPECT_EQ(Etat(), Actif);
        EXPECT_EQ(chargement.value("arrierePlan", std::string()), "running");
        std::vector<std::string> messages = chargement.value("messages", std::vector<std::string>());
        // The background page runs in another process; its errors are all on the error output once
        // Thunderbird has quit.
        const QString adresse = QString::fromStdString(chargement.value("adresse", std::string()));
        ASSERT_FALSE(adresse.isEmpty());
        for (const QString& ligne : thunderbird.Erreurs().split(QLatin1Char('\n')))
            if (ligne.startsWith("JavaScript error: " + adresse))
                messages.push_back(ligne.toStdString());
        if (c.messages.empty()) {
            EXPECT_THAT(messages, IsEmpty());
        }
        for (const std::string& attendu : c.messages)
            EXPECT_THAT(messages, Contains(HasSubstr(attendu)));
    }
}

} // namespace
