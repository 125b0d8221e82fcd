// The host service in this process, with a real elevated helper: the module's
// step requests and the agent's own prerequisite messages reach the helper; a bad
// request, an unknown step or a helper that dies or stops answering give false
// and a message, and nothing waits for ever.
#include "AgentDeTest.h"
#include "CatalogueIntegrations.h"
#include "ChargeurModule.h"
#include "Processus.h"
#include "PseudoPrefsVireline.h"
#include "ServiceHoteAgent.h"

#include <QElapsedTimer>
#include <csignal>
#include <gmock/gmock.h>
#include <sstream>

namespace {

using ::testing::HasSubstr;

class TestsServiceHote : public AgentDeTest {
protected:
    void SetUp() override {
        AgentDeTest::SetUp();
        Processus::MetsEleve(false);
        PrepareThunderbird();
        module = std::make_unique<ChargeurModule>(Binaire("libZarozezThunderbird.so"));
    }
    void TearDown() override {
        integrations.reset();
        service.reset();
        module.reset();
        AgentDeTest::TearDown();
    }

    // The service started as the agent starts it, after its own integrations.
    ServiceHoteAgent& Service(int delaiReponseMs = 60000) {
        service = std::make_unique<ServiceHoteAgent>(
            ParametresAuxiliaire{Binaire("vireline-agent"),
                                 {"--machine", Racine(), "--module", Binaire("libZarozezThunderbird.so")},
                                 60000,
                                 delaiReponseMs},
            erreurs);
        integrations =
            std::make_unique<CatalogueIntegrations>(module->DonneListeIntegrationsLogiciels(), service.get());
        EXPECT_TRUE(service->DemarreAuxiliaire()) << erreurs.str();
        return *service;
    }

    static std::string Requete(const std::string& idEtape) {
        return R"({"IdEtape":")" + idEtape + R"(","message":"effectueEtape","typeMessage":"requete"})";
    }

    std::ostringstream erreurs;
    std::unique_ptr<ChargeurModule> module;
    std::unique_ptr<ServiceHoteAgent> service;
    std::unique_ptr<CatalogueIntegrations> integrations;
};

TEST_F(TestsServiceHote, LesPrerequisSontEffectuesParLAuxiliaireEleve) {
    ServiceHoteAgent& s = Service();
    EXPECT_TRUE(s.EffectuePrerequis("Thunderbird.Multiversions.x86", true)) << erreurs.str();
    EXPECT_EQ(Registre(kCleHoteMachine),
              "C:\\Program Files\\Vireline\\Zarozezs\\Firefox\\Bin\\com.brevalto.vireline.64.json");
    EXPECT_TRUE(s.EffectuePrerequis("Thunderbird.Multiversions.x86", false)) << erreurs.str();
    EXPECT_EQ(Registre(kCleHoteMachine), "");
    EXPECT_EQ(erreurs.str(), "");
}

TEST_F(TestsServiceHote, UneEtapeNommeeParLeModuleEstEffectueeParLAuxiliaire) {
    ServiceHoteAgent& s = Service();
    // The third add step registers the host for the user; a hidden step's identifier
    // stands for its integration's prerequisite batch.
    EXPECT_EQ(s.TraiteRequete(Requete("Thunderbird.Multiversions.x86.Ajout.2")), R"({"valeurBooleen":true})");
    EXPECT_NE(Registre(kCleHoteUtilisateur), "");
    EXPECT_EQ(s.TraiteRequete(Requete("Thunderbird.Multiversions.x86.Ajout.5")), R"({"valeurBooleen":true})");
    EXPECT_NE(Registre(kCleHoteMachine), "");
    EXPECT_EQ(s.TraiteRequete(Requete("Thunderbird.Multiversions.x86.Retrait.2")),
              R"({"valeurBooleen":true})");
    EXPECT_EQ(Registre(kCleHoteMachine), "");
    EXPECT_EQ(erreurs.str(), "");
}

// The module's own batch in the agent's process sends each hidden step to the
// helper while its run holds the "in progress" marker: the helper must still
// perform it, and the marker must be the run's again afterwards.
TEST_F(TestsServiceHote, LesPrerequisDuModuleNonEleveSontEnvoyesALAuxiliaire) {
    Service();
    const auto thunderbird = integrations->TrouveParIdentifiant("Thunderbird.Multiversions.x86");
    ASSERT_NE(thunderbird, nullptr);
    EXPECT_TRUE(thunderbird->InstallePrerequis()) << erreurs.str();
    EXPECT_NE(Registre(kCleHoteMachine), "");
    EXPECT_FALSE(thunderbird->EstIntegrationAbandonnee());
    UniChaine message;
    bool elevation = false;
    thunderbird->EstIntegrationInstallee(message, elevation);
    EXPECT_FALSE(thunderbird->EstIntegrationAbandonnee()) << "the marker was given back and then cleared";
    EXPECT_EQ(erreurs.str(), "");
}

// A hidden step's request comes from a run that holds the "in progress" marker:
// the helper performs the batch without abandoning, then gives the marker back,
// so that the run is still known as in progress should it die afterwards.
TEST_F(TestsServiceHote, LeMarqueurDeLExecutionLuiEstRenduApresLesPrerequis) {
    ServiceHoteAgent& s = Service();
    const std::string marqueur = "zarozezs.Thunderbird.Multiversions.x86.";
    for (const bool enCours : {true, false}) {
        SCOPED_TRACE(enCours);
        ASSERT_TRUE(PseudoPrefsVireline::EcrisValeurPrefBooleen(marqueur + "IC", enCours));
        EXPECT_EQ(s.TraiteRequete(Requete("Thunderbird.Multiversions.x86.Ajout.5")),
                  R"({"valeurBooleen":true})");
        EXPECT_EQ(PseudoPrefsVireline::DonneValeurPrefBooleen(marqueur + "IC", !enCours), enCours);
        EXPECT_FALSE(PseudoPrefsVireline::DonneValeurPrefBooleen(marqueur + "IA", false));
    }
    EXPECT_NE(Registre(kCleHoteMachine), "");
    EXPECT_EQ(erreurs.str(), "");
}

TEST_F(TestsServiceHote, UneRequeteMalFormeeOuInconnueEstRefusee) {
    ServiceHoteAgent& s = Service();
    struct Cas {
        std::string requete;
        std::string message;
    };
    const Cas cas[] = {
        {"effectueEtape Thunderbird.Multiversions.x86.Ajout.2",
         "Requête refusée, ce n’est pas un objet JSON : effectueEtape "
         "Thunderbird.Multiversions.x86.Ajout.2\n"},
        {"[\"effectueEtape\"]", "Requête refusée, ce n’est pas un objet JSON : [\"effectueEtape\"]\n"},
        {Requete("Thunderbird.Multiversions.x86.Ajout.99x"),
         "Auxiliaire élevé : étape inconnue : Thunderbird.Multiversions.x86.Ajout.99x\n"},
        {Requete("Eudora.Multiversions.x86.Ajout.0"),
         "Auxiliaire élevé : étape inconnue : Eudora.Multiversions.x86.Ajout.0\n"},
        {R"({"IdEtape":"Thunderbird.Multiversions.x86.Ajout.2","message":"effectueEtape"})",
         "Auxiliaire élevé : requête d’étape mal formée : "
         "{\"IdEtape\":\"Thunderbird.Multiversions.x86.Ajout.2\",\"message\":\"effectueEtape\"}\n"},
        {R"({"IdEtape":2,"message":"effectueEtape","typeMessage":"requete"})",
         "Auxiliaire élevé : requête d’étape mal formée : "
         "{\"IdEtape\":2,\"message\":\"effectueEtape\",\"typeMessage\":\"requete\"}\n"},
        {R"({"message":"formateDisque"})",
         "Auxiliaire élevé : requête inconnue : {\"message\":\"formateDisque\"}\n"},
        {R"({"message":"installePrerequis","identifiant":"Eudora.7.x86"})",
         "Auxiliaire élevé : intégration inconnue : "
         "{\"identifiant\":\"Eudora.7.x86\",\"message\":\"installePrerequis\"}\n"},
    };
    for (const Cas& c : cas) {
        erreurs.str("");
        const nlohmann::json reponse = nlohmann::json::parse(s.TraiteRequete(c.requete));
        EXPECT_EQ(reponse.at("valeurBooleen"), false) << c.requete;
        EXPECT_EQ(erreurs.str(), c.message);
    }
    EXPECT_EQ(Registre(kCleHoteUtilisateur), "");
    EXPECT_EQ(Registre(kCleHoteMachine), "");
}

TEST_F(TestsServiceHote, UnAuxiliaireTueFaitEchouerLEtapeSansAttendre) {
    ServiceHoteAgent& s = Service();
    ASSERT_EQ(::kill(static_cast<pid_t>(s.PidAuxiliaire()), SIGKILL), 0);
    QElapsedTimer chrono;
    chrono.start();
    EXPECT_EQ(s.TraiteRequete(Requete("Thunderbird.Multiversions.x86.Ajout.2")), "");
    EXPECT_FALSE(s.EffectuePrerequis("Thunderbird.Multiversions.x86", true));
    EXPECT_LT(chrono.elapsed(), 10000);
    EXPECT_THAT(erreurs.str(), HasSubstr("Auxiliaire élevé : il s’est arrêté sans répondre\n"));
    EXPECT_THAT(erreurs.str(), HasSubstr("Auxiliaire élevé : absent ; la requête n’est pas transmise\n"));
    EXPECT_EQ(Registre(kCleHoteMachine), "");
}

TEST_F(TestsServiceHote, UnAuxiliaireMuetEstArreteAuBoutDuDelai) {
    ServiceHoteAgent& s = Service(1000);
    const pid_t pid = static_cast<pid_t>(s.PidAuxiliaire());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    QElapsedTimer chrono;
    chrono.start();
    EXPECT_EQ(s.TraiteRequete(Requete("Thunderbird.Multiversions.x86.Ajout.2")), "");
    EXPECT_LT(chrono.elapsed(), 10000);
    EXPECT_EQ(erreurs.str(), "Auxiliaire élevé : pas de réponse en 1 s ; il est arrêté\n");
    EXPECT_EQ(s.PidAuxiliaire(), 0);
}

TEST_F(TestsServiceHote, SansAuxiliaireDemarreRienNEstTransmis) {
    ServiceHoteAgent sansAuxiliaire(ParametresAuxiliaire{Binaire("vireline-agent"), {}}, erreurs);
    EXPECT_EQ(sansAuxiliaire.TraiteRequete(Requete("Thunderbird.Multiversions.x86.Ajout.2")), "");
    EXPECT_EQ(erreurs.str(), "Auxiliaire élevé : absent ; la requête n’est pas transmise\n");
}

} // namespace
