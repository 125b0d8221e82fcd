/*
 * Lets a test drive the integration framework without a real mail client. Each hook that
 * IntegrationDeTest overrides first logs its name in appels and then runs dansChaqueHook. A few
 * hooks then copy test-set fields into the framework's own fields, and four of them hand over to
 * the base implementation. The using-declarations expose the framework's protected facts so the
 * checks can read them. EtapeDeTest returns answers the test chooses and counts its calls.
 * AjouteEtape builds one such step and files it in the add or removal list.
 */
#pragma once
// An integration whose software-specific hooks are filled by the test, and a step
// whose answers the test sets, to drive the framework on a fixture machine.

#include "ImplEtapeIntegration.h"
#include "ImplIntegrationLogiciel.h"

#include <functional>
#include <string>
#include <vector>

// Inherits the base constructors, so a test builds it with the same arguments as a real
// integration.
class IntegrationDeTest : public ImplIntegrationLogiciel {
public:
    using ImplIntegrationLogiciel::ImplIntegrationLogiciel;

    UniChaine DonneTexteCompatibilite() override { return "compatibilité"; }
    std::int32_t DonneTypeIntegration() override { return type; }
    bool LogicielEstEnExecution() override { return enExecution; }
    UniChaine DonneCleEmplacementLogiciel() override { return cle; }
    // Hooks that only call Appel leave the framework's fields as they are, so what the checks see
    // comes from the base class and the test-set fields alone.
    void InitialiseEtapesSuppression() override { Appel("InitialiseEtapesSuppression"); }
    void InitialiseEtapesAjout() override { Appel("InitialiseEtapesAjout"); }
    // The copy happens after Appel, so a dansChaqueHook reacting to "InitialiseInfosUtilisation"
    // still sees the previous infosUtilisation.
    void InitialiseInfosUtilisation() override {
        Appel("InitialiseInfosUtilisation");
        infosUtilisation = entreesInfos;
    }
    void InitialiseNomPaquetConnecteur() override { Appel("InitialiseNomPaquetConnecteur"); }
    void InitialiseNomExecutable() override {
        Appel("InitialiseNomExecutable");
        nomExecutable = executable;
    }
    void InitialiseVersionIntegration() override {
        Appel("InitialiseVersionIntegration");
        versionIntegration = versionConnecteur;
    }
    void InitialiseVersionIntegrationInstallay() override { Appel("InitialiseVersionIntegrationInstallay"); }
    void InitialiseVersionLogiciel() override { Appel("InitialiseVersionLogiciel"); }
    void PrepareInitialisation() override { Appel("PrepareInitialisation"); }
    // Order per call: the name goes into appels, dansChaqueHook runs, then the base computes the
    // location. A callback therefore observes the state just before the framework's own work.
    void InitialiseEmplacementLogiciel() override {
        Appel("InitialiseEmplacementLogiciel");
        ImplIntegrationLogiciel::InitialiseEmplacementLogiciel();
    }
    void InitialisePresenceLogiciel() override {
        Appel("InitialisePresenceLogiciel");
        ImplIntegrationLogiciel::InitialisePresenceLogiciel();
    }
    void InitialiseDossierConnecteur() override {
        Appel("InitialiseDossierConnecteur");
        ImplIntegrationLogiciel::InitialiseDossierConnecteur();
    }
    void InitialiseEditionLogiciel() override {
        Appel("InitialiseEditionLogiciel");
        ImplIntegrationLogiciel::InitialiseEditionLogiciel();
    }
    void InitialiseEtapesDiagnostic() override { Appel("InitialiseEtapesDiagnostic"); }

    // What the test sets before Initialise.
    UniChaine cle;
    // Matches the executable name that MachineMozillaDeTest::InstalleThunderbird puts on the
    // fixture machine.
    UniChaine executable = "thunderbird.exe";
    UniChaine versionConnecteur = "3.0";
    bool enExecution = false;
    // Returned unchanged by DonneTypeIntegration.
    std::int32_t type = 2;
    // Copying the vector copies the shared_ptrs, so infosUtilisation and this list point to the
    // same entries.
    std::vector<std::shared_ptr<InfosUtilisationIntegration>> entreesInfos;
    // Run inside every hook, after it is recorded.
    std::function<void(const std::string&)> dansChaqueHook;
    // The hooks called, in order.
    std::vector<std::string> appels;

    // The framework's facts, for the checks.
    using ImplIntegrationLogiciel::application;
    using ImplIntegrationLogiciel::architecture;
    using ImplIntegrationLogiciel::dossierConnecteur;
    using ImplIntegrationLogiciel::dossierConnecteurDansBin;
    using ImplIntegrationLogiciel::editionLogiciel;
    using ImplIntegrationLogiciel::emplacementLogiciel;
    using ImplIntegrationLogiciel::etapesAjout;
    using ImplIntegrationLogiciel::etapesSuppression;
    using ImplIntegrationLogiciel::logiciel64Bits;
    using ImplIntegrationLogiciel::logicielPresent;
    using ImplIntegrationLogiciel::nomLogiciel;
    using ImplIntegrationLogiciel::numeroVersion;
    using ImplIntegrationLogiciel::version;
    using ImplIntegrationLogiciel::versionIntegrationInstallee;
    using ImplIntegrationLogiciel::versionLogiciel;
    using ImplIntegrationLogiciel::versionPrecise;

private:
    // The name is recorded even when no callback is set. An empty std::function is skipped,
    // because calling it would throw std::bad_function_call.
    void Appel(const std::string& nom) {
        appels.push_back(nom);
        if (dansChaqueHook)
            dansChaqueHook(nom);
    }
};

// A step that answers what the test sets and counts what it is asked.
class EtapeDeTest : public ImplEtapeIntegration {
public:
    // The title is passed twice to MetsTitres, so both titles of the step are the same text; the
    // default is "Étape".
    EtapeDeTest(IIntegrationLogiciel* proprietaire, std::uint32_t drapeaux, const UniChaine& titre = "Étape")
        : ImplEtapeIntegration(proprietaire, drapeaux) {
        MetsTitres(titre, titre);
    }

    // The count is raised before pendant runs, so pendant sees the current call counted. The
    // result is read after pendant, so a change pendant makes to resultatExecution applies to this
    // very call.
    bool ExecuteEtape() override {
        ++executions;
        if (pendant)
            pendant();
        return resultatExecution;
    }
    // The message argument is never written; the test only controls the boolean answer.
    bool VerifieEtape(UniChaine&) override {
        ++verifications;
        if (pendant)
            pendant();
        return resultatVerification;
    }
    void InitialiseDirectives() override {}

    // Both answers default to success, so a step fails only when the test asks.
    bool resultatExecution = true;
    bool resultatVerification = true;
    int executions = 0;
    int verifications = 0;
    // Run inside every execution and verification, to look at the machine meanwhile.
    std::function<void()> pendant;
};

// Builds a step into the integration's add or removal list, as the integrations do.
template <typename Etape = EtapeDeTest, typename... Arguments>
std::shared_ptr<Etape> AjouteEtape(IntegrationDeTest& integration, std::uint32_t typeEtape,
                                   Arguments&&... arguments) {
    // The integration becomes the step's owner and typeEtape its flags; extra arguments such as a
    // title are forwarded. Any flags with the Ajout bit send the step to etapesAjout, all others
    // to etapesSuppression. The shared pointer is returned so the test can still set answers after
    // filing.
    auto etape = std::make_shared<Etape>(&integration, typeEtape, std::forward<Arguments>(arguments)...);
    (typeEtape & Ajout ? integration.etapesAjout : integration.etapesSuppression).push_back(etape);
    return etape;
}
