/*
 * Removal step for the native-messaging registration, which both mail clients share.
 */
#include "DesinstalleClientNatifThunderbird.h"

#include "IntegrationThunderbird.h"

DesinstalleClientNatifThunderbird::DesinstalleClientNatifThunderbird(IntegrationThunderbird* integration_,
                                                                     std::uint32_t typeEtape_)
    : ImplEtapeIntegration(integration_, typeEtape_), integrationThunderbird(integration_) {
    MetsTitreTraduit("Retrait du client de messagerie native");
}

// The registration serves both clients: it stays while the other one keeps the connector.
bool DesinstalleClientNatifThunderbird::ExecuteEtape() {
    // When the other client still keeps the connector, nothing is removed and the step succeeds.
    // NecessiteElevation picks the all-users registration over the current user's.
    return integrationThunderbird->ClientNatifUtiliseParAutreClient() ||
           integrationThunderbird->DesinstalleClientNatif(NecessiteElevation());
}

bool DesinstalleClientNatifThunderbird::VerifieEtape(UniChaine&) {
    // This mirrors ExecuteEtape: the step counts as done when nothing is registered or the
    // registration is kept on purpose.
    return !integrationThunderbird->EstClientNatifInstalle() ||
           integrationThunderbird->ClientNatifUtiliseParAutreClient();
}

// This step shows no directives.
void DesinstalleClientNatifThunderbird::InitialiseDirectives() {}
