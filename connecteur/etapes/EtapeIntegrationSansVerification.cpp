/*
 * Keeps a step's user confirmation as a boolean pseudo-preference under the key given at
 * construction. Continuer and Reessayer set it to true, while performing the step or
 * AnnuleConfirmation set it to false. VerifieEtape reads it, and it counts as false when it was
 * never written.
 */
#include "EtapeIntegrationSansVerification.h"

#include "PseudoPrefsVireline.h"

EtapeIntegrationSansVerification::EtapeIntegrationSansVerification(IIntegrationLogiciel* integration_,
                                                                   std::uint32_t typeEtape_,
                                                                   const UniChaine& titre,
                                                                   const UniChaine& cle)
    : ImplEtapeIntegration(integration_, typeEtape_ | SansVerification), clePrefConfirmation(cle) {
    MetsTitres(titre, titre);
    marque = false;
}

void EtapeIntegrationSansVerification::MetsConfirmation(bool confirmee) {
    PseudoPrefsVireline::EcrisValeurPrefBooleen(clePrefConfirmation.PreteCString(), confirmee);
}

// Performing the step asks the user again.
bool EtapeIntegrationSansVerification::ExecuteEtape() {
    // Clearing the confirmation and returning false leaves the step undone until the user confirms
    // it again.
    MetsConfirmation(false);
    return false;
}

bool EtapeIntegrationSansVerification::VerifieEtape(UniChaine&) {
    return PseudoPrefsVireline::DonneValeurPrefBooleen(clePrefConfirmation.PreteCString(), false);
}

bool EtapeIntegrationSansVerification::EffectueEtapeSurContinuer() {
    MetsConfirmation(true);
    return true;
}

bool EtapeIntegrationSansVerification::EffectueEtapeSurReessayer() {
    MetsConfirmation(true);
    return true;
}

void EtapeIntegrationSansVerification::InitialiseDirectives() {}

void EtapeIntegrationSansVerification::AnnuleConfirmation() {
    MetsConfirmation(false);
}
