/*
 * Step that registers the native-messaging host; the same class serves both the per-user step and
 * the elevated prerequisite.
 */
#include "InstalleClientNatifThunderbird.h"

#include "IntegrationThunderbird.h"

InstalleClientNatifThunderbird::InstalleClientNatifThunderbird(IntegrationThunderbird* integration_,
                                                               std::uint32_t typeEtape_)
    : ImplEtapeIntegration(integration_, typeEtape_), integrationThunderbird(integration_) {
    MetsTitreTraduit("Ajout du client de messagerie native");
}

bool InstalleClientNatifThunderbird::ExecuteEtape() {
    // NecessiteElevation, set from the step's type, is passed as the all-users choice.
    return integrationThunderbird->InstalleClientNatif(NecessiteElevation());
}

bool InstalleClientNatifThunderbird::VerifieEtape(UniChaine&) {
    // Success is judged by whether the registration exists, not by ExecuteEtape's result.
    return integrationThunderbird->EstClientNatifInstalle();
}

void InstalleClientNatifThunderbird::InitialiseDirectives() {}
