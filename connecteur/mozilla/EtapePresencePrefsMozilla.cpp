/*
 * An integration step that passes when the client's profiles folder exists on disk. Executing it,
 * continuing and retrying all run the same check, which first rebuilds the list of the profiles'
 * extensions folders. Its one directive offers both the continue and retry modes, and both lead
 * back to that check.
 */
#include "EtapePresencePrefsMozilla.h"

#include "Catalogues.h"
#include "EtapeVerifieEnExecution.h"
#include "IntegrationMozilla.h"

EtapePresencePrefsMozilla::EtapePresencePrefsMozilla(IntegrationMozilla* integration_,
                                                     std::uint32_t typeEtape_)
    : ImplEtapeIntegration(integration_, typeEtape_), integrationMozilla(integration_) {
    MetsTitreTraduit("Vérification des préférences de l’utilisateur");
    EtapePresencePrefsMozilla::InitialiseDirectives();
}

// Nothing to do but to check again; profiles created since are seen.
bool EtapePresencePrefsMozilla::ExecuteEtape() {
    UniChaine message;
    return VerifieEtape(message);
}

bool EtapePresencePrefsMozilla::VerifieEtape(UniChaine&) {
    integrationMozilla->InitialiseDossierListeProfilesExtension();
    // The step passes on the folder alone, even when it holds no profile with an extensions.json;
    // the rebuilt list is left for the later steps to use.
    return integrationMozilla->DossierProfilesExiste();
}

bool EtapePresencePrefsMozilla::EffectueEtapeSurContinuer() {
    return ExecuteEtape();
}

bool EtapePresencePrefsMozilla::EffectueEtapeSurReessayer() {
    return ExecuteEtape();
}

void EtapePresencePrefsMozilla::InitialiseDirectives() {
    const nlohmann::json descripteur = DescripteurDirectiveCommune(
        "DirectivePrefsUtilisateurAbsentes_fr.md", "DirectivePrefsUtilisateurAbsentes_en.md", *integration);
    instruction->AjouteDirective(
        CreeDirective(descripteur, DirectiveIntegration::ModeContinuer | DirectiveIntegration::ModeReessai));
}
