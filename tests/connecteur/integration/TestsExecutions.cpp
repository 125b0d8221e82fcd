/*
 * Tests how an integration checks its steps for install and uninstall, runs its prerequisites, and
 * keeps two persisted markers, "IC" and "IA", read back as boolean prefs built from the
 * identifier. The fixture presets the message to "intact" and elevation to true so tests see which
 * outputs each call overwrites. Steps are added with combinations of Visible, Ajout, Prerequis,
 * ElevationExigee and VerifieEnExecution. They count their verifications and executions, which
 * pins down which steps each operation asks and where it stops.
 */
#include "IntegrationDeTest.h"
#include "MachineDeTest.h"
#include "Processus.h"
#include "PseudoPrefsVireline.h"
#include "ReglagesMachine.h"

namespace {

const char* const kIdentifiant = "Thunderbird.Multiversions.x86";

class TestsExecutions : public MachineDeTest {
protected:
    // A marker never written reads false thanks to the default.
    bool Marqueur(const char* nom) const {
        return PseudoPrefsVireline::DonneValeurPrefBooleen(
            std::string("zarozezs.") + kIdentifiant + "." + nom, false);
    }
    IntegrationDeTest integration{kIdentifiant, nullptr};
    UniChaine message = "intact";
    bool elevation = true;
};

// With no steps both checks succeed; the install check sets elevation to false and leaves the
// message alone, and the prerequisites log only their start and end.
TEST_F(TestsExecutions, SansEtapeToutEstFait) {
    EXPECT_TRUE(integration.EstIntegrationInstallee(message, elevation));
    EXPECT_FALSE(elevation);
    EXPECT_EQ(message, UniChaine("intact"));
    EXPECT_TRUE(integration.EstIntegrationDesinstallee(message, elevation));
    EXPECT_TRUE(integration.InstallePrerequis());
    EXPECT_TRUE(integration.DesinstallePrerequis());
    const std::vector<QString> attendu = {
        "L’intégration est installée.",
        "L’intégration est désinstallée.",
        "InstallePrerequis - debut < Thunderbird.Multiversions.x86>",
        "InstallePrerequis - fin < Thunderbird.Multiversions.x86>",
    };
    EXPECT_EQ(LignesJournal(), attendu);
    EXPECT_FALSE(Marqueur("IC"));
}

// The add check stops at the first failing step: Trois is never asked. Elevation is true because
// Deux requires it; the journal gets the same message.
TEST_F(TestsExecutions, LaVerificationDAjoutSArreteALaPremiereEtapeInachevee) {
    auto une = AjouteEtape(integration, Visible | Ajout, "Une");
    auto deux = AjouteEtape(integration, Visible | Ajout | ElevationExigee, "Deux");
    auto trois = AjouteEtape(integration, Visible | Ajout, "Trois");
    deux->resultatVerification = false;
    EXPECT_FALSE(integration.EstIntegrationInstallee(message, elevation));
    EXPECT_EQ(message, UniChaine("Étape inachevée : Deux"));
    EXPECT_TRUE(elevation);
    EXPECT_EQ(une->verifications, 1);
    EXPECT_EQ(deux->verifications, 1);
    EXPECT_EQ(trois->verifications, 0);
    EXPECT_FALSE(Marqueur("IC"));
    EXPECT_EQ(
        LignesJournal(),
        std::vector<QString>{"L’installation de l’intégration n’est pas complétée : Étape inachevée : Deux"});

    ReglagesMachine::MetsLangue(3);
    // Now Une fails first, so Deux is not reached and elevation comes back false; the message is
    // in English.
    une->resultatVerification = false;
    EXPECT_FALSE(integration.EstIntegrationInstallee(message, elevation));
    EXPECT_EQ(message, UniChaine("Step not completed: Une"));
    EXPECT_FALSE(elevation);
}

// Unlike the add check, the uninstall check asks every step even after a failure. Each failure is
// logged, the message keeps the last one, and elevation is true when any failing step requires it.
TEST_F(TestsExecutions, LaVerificationDeRetraitDemandeChaqueEtape) {
    struct Cas {
        std::uint32_t drapeauxPremiere;
        std::uint32_t drapeauxSeconde;
        bool elevation;
    };
    const Cas cas[] = {
        {Visible, Visible, false},
        {Visible | ElevationExigee, Visible, true},
        {Visible, Visible | ElevationExigee, true},
        // Registrations left without files: a hidden prerequisite is asked too.
        {Visible, Prerequis | ElevationExigee, true},
    };
    for (const Cas& c : cas) {
        TearDown();
        SetUp();
        IntegrationDeTest retrait(kIdentifiant, nullptr);
        auto premiere = AjouteEtape(retrait, c.drapeauxPremiere, "Première");
        auto reussie = AjouteEtape(retrait, Visible, "Réussie");
        auto seconde = AjouteEtape(retrait, c.drapeauxSeconde, "Seconde");
        premiere->resultatVerification = false;
        seconde->resultatVerification = false;
        EXPECT_FALSE(retrait.EstIntegrationDesinstallee(message, elevation));
        EXPECT_EQ(message, UniChaine("Étape inachevée : Seconde"));
        EXPECT_EQ(elevation, c.elevation);
        EXPECT_EQ(premiere->verifications + reussie->verifications + seconde->verifications, 3);
        const std::vector<QString> attendu = {
            "La désinstallation de l’intégration n’est pas complétée : Étape inachevée : Première",
            "La désinstallation de l’intégration n’est pas complétée : Étape inachevée : Seconde",
        };
        EXPECT_EQ(LignesJournal(), attendu);
        EXPECT_FALSE(Marqueur("IC"));
    }
}

// Steps without Visible or with VerifieEnExecution are skipped by both checks, even though they
// would fail.
TEST_F(TestsExecutions, LesEtapesCacheesOuDeFermetureNeSontJamaisVerifiees) {
    auto cachee = AjouteEtape(integration, Ajout);
    auto fermeture = AjouteEtape(integration, Visible | Ajout | VerifieEnExecution);
    auto cacheeRetrait = AjouteEtape(integration, 0);
    auto fermetureRetrait = AjouteEtape(integration, Visible | VerifieEnExecution);
    for (auto& etape : {cachee, fermeture, cacheeRetrait, fermetureRetrait})
        etape->resultatVerification = false;
    EXPECT_TRUE(integration.EstIntegrationInstallee(message, elevation));
    EXPECT_TRUE(integration.EstIntegrationDesinstallee(message, elevation));
    for (auto& etape : {cachee, fermeture, cacheeRetrait, fermetureRetrait})
        EXPECT_EQ(etape->verifications, 0);
}

// Every Prerequis step with Ajout runs even after the first fails, and the result is false;
// visible steps never run. The process is marked elevated so steps that require elevation can run.
// Uninstalling prerequisites runs the Prerequis step without Ajout, once per call.
TEST_F(TestsExecutions, ChaquePrerequisEstEffectueMemeApresUnEchec) {
    Processus::MetsEleve(true);
    auto premier = AjouteEtape(integration, Prerequis | ElevationExigee | Ajout);
    auto visible = AjouteEtape(integration, Visible | Ajout);
    auto deuxieme = AjouteEtape(integration, Prerequis | Ajout);
    auto troisieme = AjouteEtape(integration, Prerequis | ElevationExigee | Ajout);
    premier->resultatExecution = false;
    EXPECT_FALSE(integration.InstallePrerequis());
    EXPECT_EQ(premier->executions + deuxieme->executions + troisieme->executions, 3);
    EXPECT_EQ(visible->executions, 0);
    EXPECT_FALSE(Marqueur("IC"));

    auto retrait = AjouteEtape(integration, Prerequis | ElevationExigee);
    auto retraitVisible = AjouteEtape(integration, Visible);
    EXPECT_TRUE(integration.DesinstallePrerequis());
    retrait->resultatExecution = false;
    EXPECT_FALSE(integration.DesinstallePrerequis());
    EXPECT_EQ(retrait->executions, 2);
    EXPECT_EQ(retraitVisible->executions, 0);
    Processus::MetsEleve(false);
}

// A process that dies inside a step leaves the "IC" marker set, which is how the
// next run knows: it must be set while every step of the run is asked.
TEST_F(TestsExecutions, LeMarqueurDExecutionEstTenuPendantChaqueEtape) {
    struct Cas {
        const char* nom;
        std::uint32_t drapeaux;
        std::function<void(IntegrationDeTest&)> operation;
    };
    const Cas cas[] = {
        {"installée", Visible | Ajout,
         [](IntegrationDeTest& i) {
             UniChaine m;
             bool e = false;
             i.EstIntegrationInstallee(m, e);
         }},
        {"désinstallée", Visible,
         [](IntegrationDeTest& i) {
             UniChaine m;
             bool e = false;
             i.EstIntegrationDesinstallee(m, e);
         }},
        {"prérequis", Prerequis | Ajout, [](IntegrationDeTest& i) { i.InstallePrerequis(); }},
    };
    Processus::MetsEleve(true);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        IntegrationDeTest execution(kIdentifiant, nullptr);
        std::vector<bool> marqueurVu;
        for (int i = 0; i < 2; ++i)
            AjouteEtape(execution, c.drapeaux)->pendant = [&] { marqueurVu.push_back(Marqueur("IC")); };
        c.operation(execution);
        EXPECT_EQ(marqueurVu, (std::vector<bool>{true, true}));
        EXPECT_FALSE(Marqueur("IC")) << "cleared once the run is over";
    }
    Processus::MetsEleve(false);
}

// With the initialisation flag set, as if an earlier run died, each operation returns true at
// once. It leaves the message alone, sets "IA", keeps "IC", asks no step and logs why; a second
// call also returns true without asking.
TEST_F(TestsExecutions, UneExecutionInterrompueFaitAbandonner) {
    struct Cas {
        const char* nom;
        std::function<bool(IntegrationDeTest&, UniChaine&, bool&)> operation;
        const char* ligne;
    };
    const Cas cas[] = {
        {"installée",
         [](IntegrationDeTest& i, UniChaine& m, bool& e) { return i.EstIntegrationInstallee(m, e); },
         "L’intégration est considérée installée, car l’initialisation ne s’est pas terminée."},
        {"désinstallée",
         [](IntegrationDeTest& i, UniChaine& m, bool& e) { return i.EstIntegrationDesinstallee(m, e); },
         "L’intégration est considérée désinstallée, car l’initialisation ne s’est pas terminée."},
        {"prérequis", [](IntegrationDeTest& i, UniChaine&, bool&) { return i.InstallePrerequis(); },
         "\tAbandonne l’intégration, car la dernière fois, l’initialisation ne s’est pas terminée."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        IntegrationDeTest interrompue(kIdentifiant, nullptr);
        auto etape = AjouteEtape(interrompue, Visible | Prerequis | Ajout);
        AjouteEtape(interrompue, Visible)->resultatVerification = false;
        etape->resultatVerification = false;
        interrompue.MetsInitialisationEnCours(true);
        UniChaine m = "intact";
        bool e = true;
        EXPECT_TRUE(c.operation(interrompue, m, e));
        EXPECT_EQ(m, UniChaine("intact"));
        EXPECT_TRUE(Marqueur("IA"));
        EXPECT_TRUE(Marqueur("IC"));
        EXPECT_EQ(etape->verifications + etape->executions, 0);
        const std::vector<QString> lignes = LignesJournal();
        EXPECT_NE(std::find(lignes.begin(), lignes.end(), c.ligne), lignes.end());

        // Abandoned: true at once, and the prerequisites say so.
        EXPECT_TRUE(c.operation(interrompue, m, e));
        EXPECT_EQ(etape->verifications + etape->executions, 0);
    }
    // After the last case's reset the journal holds only the prerequisites case's lines; its fifth
    // line comes from the second, abandoned call.
    EXPECT_EQ(LignesJournal().at(4), "\tIntégration abandonnée");
}

} // namespace
