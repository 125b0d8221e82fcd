// The module and the connector packages against Debian's real Thunderbird: each
// case copies a package with the module's own code into a profile of the
// machine folder, starts Thunderbird once on that profile, then reads with the
// module what Thunderbird wrote.
#include "AvecThunderbirdReel.h"
#include "BarreComposition.h"
#include "InstallationAgent.h"
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"
#include "PrefsGeneralesQt.h"
#include "Tube.h"

#include <QDir>
#include <gmock/gmock.h>

namespace {

using nlohmann::json;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const char* const kFenetreComposition = "chrome://messenger/content/messengercompose/messengercompose.xhtml";
// The native-messaging host the add-on asks for, and the key the module registers.
const char* const kHoteNatif = "com.brevalto.vireline";

class TestsThunderbirdReel : public AvecThunderbirdReel<MachineMozillaDeTest> {
protected:
    // Thunderbird of the version of `pe` installed, the agent's Thunderbird package
    // with these bytes, and a profile for the real client; answers the profile.
    UniChemin PrepareMachine(const char* pe, const char* paquet, const QByteArray& contenu,
                             bool activationAutomatique) {
        InstalleThunderbird(pe);
        EcrisFichier(UniChemin(kConnecteurs) + UniChaine("Thunderbird") + UniChaine(paquet), contenu);
        return AjouteProfilReel(activationAutomatique);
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
