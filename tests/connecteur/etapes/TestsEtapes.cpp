/*
 * Tests what each step flag changes when an integration lists, verifies and performs its steps,
 * how step ids are numbered, and the JSON exchange with the agent. A step the current process may
 * not perform is sent as a request through the integration's ServiceHote, and the answer's
 * valeurBooleen becomes its result. ServiceRepondeur records each request and replies with
 * whatever the test stored. ComposeRequete and LisReponse are also tested on their own, including
 * how they fail on malformed answers. Processus::MetsEleve marks the process as elevated, and the
 * last test clears the mark again.
 */
#include "IntegrationDeTest.h"
#include "MachineDeTest.h"
#include "Processus.h"
#include "ServiceHote.h"

#include <optional>

namespace {

// The agent's side of a step request: it keeps the request and answers what the test says.
class ServiceRepondeur : public ServiceHote {
public:
    UniChaine DonneNomAgent() override { return "agent"; }
    UniChaine DonneVersionAgent() override { return "1"; }
    bool TraiteDemande(const UniChaine&, void*) override { return false; }
    // Every request is recorded in order and answered with the same stored reply; the reply starts
    // empty, which LaReponseDonneLeResultat shows reads as false.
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
    // The fixture's steps reach this service; tests set service.reponse before each run that sends
    // a request.
    IntegrationDeTest integration{"Thunderbird.Multiversions.x86", &service};
};

// What each flag of a step changes in the runs that the agent drives.
TEST_F(TestsEtapes, ChaqueDrapeauChangeCeQueFontLesExecutions) {
    struct Cas {
        std::uint32_t drapeaux;
        bool listee;        // offered to the agent in its list
        bool verifiee;      // asked by the verification of its run
        bool prerequis;     // performed with the prerequisites
        bool envoyee;       // performed by the agent's elevated process when this one is not
        const char* bouton; // the instruction's first button
        const char* id;
    };
    // Read off the rows: only Visible steps are listed, and steps with Prerequis or
    // ElevationExigee are sent to the agent. A removal is verified unless it is
    // VerifieEnExecution, while an addition is verified only when Visible. SansVerification does
    // not keep a step out of verification, and ActionManuelle turns the first button into
    // Continue.
    const Cas cas[] = {
        {Visible | VerifieEnExecution, true, false, false, false, "Réessayer", "Retrait.0"},
        {Prerequis | ElevationExigee, false, true, true, true, "Réessayer", "Retrait.0"},
        {Prerequis | ElevationExigee | Ajout, false, false, true, true, "Réessayer", "Ajout.0"},
        {Prerequis | Ajout, false, false, true, true, "Réessayer", "Ajout.0"},
        {Visible | ActionManuelle | SansVerification | Ajout, true, true, false, false, "Continuer",
         "Ajout.0"},
        {Visible | Ajout, true, true, false, false, "Réessayer", "Ajout.0"},
        {ElevationExigee | Ajout, false, false, false, true, "Réessayer", "Ajout.0"},
        {Visible, true, true, false, false, "Réessayer", "Retrait.0"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.drapeaux);
        // TearDown then SetUp resets the machine between cases, so each step gets index 0 and its
        // counters start clean.
        TearDown();
        SetUp();
        ServiceRepondeur repondeur;
        repondeur.reponse = R"({"valeurBooleen":true})";
        IntegrationDeTest proprietaire("Thunderbird.Multiversions.x86", &repondeur);
        auto etape = AjouteEtape(proprietaire, c.drapeaux);
        const bool ajout = c.drapeaux & Ajout;
        EXPECT_EQ(etape->DonneIdEtape(), UniChaine("Thunderbird.Multiversions.x86.") + c.id);

        ListeEtapes liste;
        // Only the list matching the step's kind is asked for, so an absent step means its flags
        // kept it out.
        ajout ? proprietaire.DonneEtapesAjout(liste) : proprietaire.DonneEtapesSuppression(liste);
        EXPECT_EQ(liste.size(), c.listee ? 1u : 0u);

        UniChaine message;
        bool elevation = false;
        ajout ? proprietaire.EstIntegrationInstallee(message, elevation)
              : proprietaire.EstIntegrationDesinstallee(message, elevation);
        EXPECT_EQ(etape->verifications, c.verifiee ? 1 : 0);

        ajout ? proprietaire.InstallePrerequis() : proprietaire.DesinstallePrerequis();
        // Summing local runs and requests counts a prerequisite step once, whichever way it was
        // performed.
        EXPECT_EQ(etape->executions + repondeur.requetes.size(), c.prerequis ? 1u : 0u);

        // Cleared so that the next checks count only what EffectueEtape does.
        etape->executions = 0;
        repondeur.requetes.clear();
        // The responder answers true, so sent steps succeed too, and a sent step leaves executions
        // at zero.
        EXPECT_TRUE(etape->EffectueEtape());
        EXPECT_EQ(repondeur.requetes.size(), c.envoyee ? 1u : 0u);
        EXPECT_EQ(etape->executions, c.envoyee ? 0 : 1);

        EXPECT_EQ(etape->DonneInstruction()->actionPrincipale->libelle, UniChaine(c.bouton));
        // Read by the agent only.
        EXPECT_EQ(etape->EstSansVerification(), (c.drapeaux & SansVerification) != 0);
        EXPECT_TRUE(etape->EstApplicable());
        EXPECT_EQ(etape->DonneIntegration(), &proprietaire);
    }
}

TEST_F(TestsEtapes, LIdentifiantCompteLesEtapesDejaDansLaListe) {
    std::vector<UniChaine> identifiants;
    // Each id's number counts the steps of the same kind already added to the integration.
    // Additions and removals are therefore numbered apart: the four additions get 0 to 3 and the
    // three removals 0 to 2, interleaved as they were added.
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

// The verification names an unfinished step by the title its index chooses.
TEST_F(TestsEtapes, LeMessageDEtapeInacheveeNommeLeTitreChoisi) {
    auto etape = AjouteEtape(integration, Visible | Ajout);
    etape->MetsTitres("Premier", "Second");
    // A false verification leaves the step unfinished, so the installed check fails on it and
    // names it in the message.
    etape->resultatVerification = false;
    UniChaine message;
    bool elevation = false;
    // Index 0 picks the first title given to MetsTitres; with no index set, or with 7, the second
    // title is used.
    const struct {
        std::optional<std::uint32_t> indice;
        const char* message;
    } cas[] = {{std::nullopt, "Étape inachevée : Second"},
               {0u, "Étape inachevée : Premier"},
               {7u, "Étape inachevée : Second"}};
    for (const auto& c : cas) {
        if (c.indice)
            etape->MetsIndiceTitre(*c.indice);
        EXPECT_FALSE(integration.EstIntegrationInstallee(message, elevation));
        EXPECT_EQ(message, UniChaine(c.message));
    }
    // Kept for the agent, which the module never reads.
    EXPECT_EQ(etape->DonneIndiceTitre(), 7u);
    // The mark starts false and only changes through MetsMarque.
    EXPECT_FALSE(etape->EstMarquee());
    etape->MetsMarque(true);
    EXPECT_TRUE(etape->EstMarquee());
}

TEST_F(TestsEtapes, LaRequeteDUneEtapeEstLeTexteAttendu) {
    // Keys appear in the order IdEtape, message, typeMessage. Non-ASCII text passes through
    // unescaped, while quotes and backslashes are escaped.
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
    // Empty text and a missing key read as false, and other keys are ignored. Numbers are
    // accepted: 0 and 0.5 read as false, and 2, -1 and 1.5 as true.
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

// Malformed answers are not caught. A top-level value that is not an object, or a valeurBooleen
// that is a string or null, raises nlohmann::json::type_error. Text that is not JSON raises
// parse_error.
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

// In an unelevated process the Prerequis and ElevationExigee steps are sent under their own id,
// and the answer becomes their result, while the step with neither flag runs here. Continue and
// retry both send a request, so Ajout.1 appears twice.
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
    // Once the process is marked elevated, every step runs here whatever its flags and none is
    // sent. The mark is cleared at the end so the following tests run unelevated.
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
