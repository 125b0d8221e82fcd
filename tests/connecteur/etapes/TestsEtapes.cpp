#include "IntegrationDeTest.h"
#include "MachineDeTest.h"
#include "Processus.h"
#include "ServiceHote.h"

namespace {

// The agent's side of a step request: it keeps the request and answers what the test says.
class ServiceRepondeur : public ServiceHote {
public:
    UniChaine DonneNomAgent() override { return "agent"; }
    UniChaine DonneVersionAgent() override { return "1"; }
    bool TraiteDemande(const UniChaine&, void*) override { return false; }
    std::string TraiteRequete(const std::string& requete) override {
        requetes.push_back(requete);
        return reponse;
    }
    std::vector<std::string> requetes;
    std::string reponse;
};

class TestsEtapes : public MachineDeTest {
protected:
    ServiceRepondeur service;
    IntegrationDeTest integration{"Thunderbird.Multiversions.x86", &service};
};

TEST_F(TestsEtapes, DrapeauxDeLEtape) {
    struct Cas {
        std::uint32_t drapeaux;
        bool prerequis, visible, elevation, manuelle, enExecution, sansVerification, ajout;
    };
    const Cas cas[] = {
        {0x12, false, true, false, false, true, false, false},
        {0x05, true, false, true, false, false, false, false},
        {0x45, true, false, true, false, false, false, true},
        {0x41, true, false, true, false, false, false, true},
        {0x6A, false, true, false, true, false, true, true},
        {0x42, false, true, false, false, false, false, true},
        {0x44, false, false, true, false, false, false, true},
    };
    for (const Cas& c : cas) {
        auto etape = AjouteEtape(integration, c.drapeaux);
        EXPECT_EQ(etape->EstPrerequis(), c.prerequis) << c.drapeaux;
        EXPECT_EQ(etape->EstVisible(), c.visible) << c.drapeaux;
        EXPECT_EQ(etape->NecessiteElevation(), c.elevation) << c.drapeaux;
        EXPECT_EQ(etape->EstActionManuelle(), c.manuelle) << c.drapeaux;
        EXPECT_EQ(etape->EstVerifieEnExecution(), c.enExecution) << c.drapeaux;
        EXPECT_EQ(etape->EstSansVerification(), c.sansVerification) << c.drapeaux;
        EXPECT_EQ(etape->EstEtapeAjout(), c.ajout) << c.drapeaux;
        EXPECT_TRUE(etape->EstApplicable());
        EXPECT_EQ(etape->DonneIntegration(), &integration);
        EXPECT_NE(etape->DonneInstruction(), nullptr);
    }
}

TEST_F(TestsEtapes, LIdentifiantCompteLesEtapesDejaDansLaListe) {
    std::vector<UniChaine> identifiants;
    for (std::uint32_t drapeaux : {0x42u, 0x45u, 0x02u, 0x42u, 0x05u, 0x42u, 0x02u})
        identifiants.push_back(AjouteEtape(integration, drapeaux)->DonneIdEtape());
    const std::vector<UniChaine> attendu = {
        "Thunderbird.Multiversions.x86.Ajout.0",   "Thunderbird.Multiversions.x86.Ajout.1",
        "Thunderbird.Multiversions.x86.Retrait.0", "Thunderbird.Multiversions.x86.Ajout.2",
        "Thunderbird.Multiversions.x86.Retrait.1", "Thunderbird.Multiversions.x86.Ajout.3",
        "Thunderbird.Multiversions.x86.Retrait.2",
    };
    EXPECT_EQ(identifiants, attendu);
}

TEST_F(TestsEtapes, TitresEtMarque) {
    auto etape = AjouteEtape(integration, 0x42);
    etape->MetsTitres("Premier", "Second");
    EXPECT_EQ(etape->DonneIndiceTitre(), 1u);
    EXPECT_EQ(etape->DonneTitre(), UniChaine("Second"));
    etape->MetsIndiceTitre(0);
    EXPECT_EQ(etape->DonneTitre(), UniChaine("Premier"));
    etape->MetsIndiceTitre(7);
    EXPECT_EQ(etape->DonneTitre(), UniChaine("Second"));
    EXPECT_FALSE(etape->EstMarquee());
    etape->MetsMarque(true);
    EXPECT_TRUE(etape->EstMarquee());
}

TEST_F(TestsEtapes, LaRequeteDUneEtapeEstLeTexteAttendu) {
    EXPECT_EQ(
        ImplEtapeIntegration::ComposeRequete("Thunderbird.Multiversions.x86.Ajout.5"),
        R"({"IdEtape":"Thunderbird.Multiversions.x86.Ajout.5","message":"effectueEtape","typeMessage":"requete"})");
    EXPECT_EQ(ImplEtapeIntegration::ComposeRequete("Thündérbird.Ajout.0"),
              R"({"IdEtape":"Thündérbird.Ajout.0","message":"effectueEtape","typeMessage":"requete"})");
    EXPECT_EQ(ImplEtapeIntegration::ComposeRequete("guillemet\"et\\barre"),
              R"({"IdEtape":"guillemet\"et\\barre","message":"effectueEtape","typeMessage":"requete"})");
}

TEST_F(TestsEtapes, LaReponseDonneLeResultat) {
    struct Cas {
        const char* reponse;
        bool resultat;
    };
    const Cas cas[] = {
        {"", false},
        {R"({"valeurBooleen":true})", true},
        {R"({"valeurBooleen":false})", false},
        {"{}", false},
        {R"({"valeurBooleen":0})", false},
        {R"({"valeurBooleen":2})", true},
        {R"({"valeurBooleen":-1})", true},
        {R"({"valeurBooleen":0.5})", false},
        {R"({"valeurBooleen":1.5})", true},
        {R"({"autre":true,"valeurBooleen":true})", true},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ImplEtapeIntegration::LisReponse(c.reponse), c.resultat) << c.reponse;
}

TEST_F(TestsEtapes, UneReponseMalFormeeLeveLErreurDeLaBibliothequeJson) {
    struct Cas {
        const char* reponse;
        const char* message;
    };
    const Cas cas[] = {
        {"null", "cannot use value() with null"},
        {"[true]", "cannot use value() with array"},
        {"true", "cannot use value() with boolean"},
        {R"({"valeurBooleen":"vrai"})", "type must be boolean, but is string"},
        {R"({"valeurBooleen":null})", "type must be boolean, but is null"},
    };
    for (const Cas& c : cas) {
        try {
            ImplEtapeIntegration::LisReponse(c.reponse);
            ADD_FAILURE() << c.reponse;
        } catch (const nlohmann::json::type_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ImplEtapeIntegration::LisReponse("{pas du json"), nlohmann::json::parse_error);
}

TEST_F(TestsEtapes, SansLesDroitsLEtapeEstEnvoyeeALAgent) {
    auto prerequis = AjouteEtape(integration, Prerequis | Ajout);
    auto eleve = AjouteEtape(integration, ElevationExigee | Visible | Ajout);
    auto simple = AjouteEtape(integration, Visible | Ajout);
    service.reponse = R"({"valeurBooleen":true})";
    EXPECT_TRUE(prerequis->EffectueEtape());
    service.reponse = R"({"valeurBooleen":false})";
    EXPECT_FALSE(eleve->EffectueEtapeSurContinuer());
    EXPECT_FALSE(eleve->EffectueEtapeSurReessayer());
    EXPECT_TRUE(simple->EffectueEtape());
    EXPECT_EQ(prerequis->executions + eleve->executions, 0);
    EXPECT_EQ(simple->executions, 1);
    const std::vector<std::string> attendu = {
        R"({"IdEtape":"Thunderbird.Multiversions.x86.Ajout.0","message":"effectueEtape","typeMessage":"requete"})",
        R"({"IdEtape":"Thunderbird.Multiversions.x86.Ajout.1","message":"effectueEtape","typeMessage":"requete"})",
        R"({"IdEtape":"Thunderbird.Multiversions.x86.Ajout.1","message":"effectueEtape","typeMessage":"requete"})",
    };
    EXPECT_EQ(service.requetes, attendu);

    // Without a host service there is no answer.
    IntegrationDeTest seule("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_FALSE(AjouteEtape(seule, Prerequis | Ajout)->EffectueEtape());
}

TEST_F(TestsEtapes, UnProcessusEleveNEnvoieJamaisDeRequete) {
    Processus::MetsEleve(true);
    for (std::uint32_t drapeaux : {0x01u, 0x04u, 0x45u, 0x05u, 0x42u}) {
        auto etape = AjouteEtape(integration, drapeaux);
        EXPECT_TRUE(etape->EffectueEtape());
        EXPECT_EQ(etape->executions, 1);
    }
    EXPECT_TRUE(service.requetes.empty());
    Processus::MetsEleve(false);
}

} // namespace
