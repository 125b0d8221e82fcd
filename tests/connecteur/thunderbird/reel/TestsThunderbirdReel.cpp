// The module and the connector packages against Debian's real Thunderbird: each
// case copies a package with the module's own code into a profile of the
// machine folder, starts Thunderbird once on that profile, then reads with the
// module what Thunderbird wrote.
#include "BarreComposition.h"
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"
#include "ThunderbirdReel.h"

#include <gmock/gmock.h>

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
    EXPECT_EQ(thunderbird.Script("attends-bouton.js", {kBouton}), true);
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
    EXPECT_EQ(thunderbird.Script("attends-bouton.js", {kBouton}), true);
    EXPECT_EQ(thunderbird.Script("desactive-module.js", {kIdThunderbird}), true);
    thunderbird.Quitte();

    EXPECT_EQ(Etat(), Inactif);
    EXPECT_TRUE(Visible());
    const json barre = Barre(profil);
    EXPECT_THAT(barre.value("currentset", std::string()), HasSubstr(kBouton));
    EXPECT_EQ(barre.value("extensionset", std::string()), kBouton);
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
