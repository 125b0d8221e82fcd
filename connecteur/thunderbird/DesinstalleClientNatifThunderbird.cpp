#include "DesinstalleClientNatifThunderbird.h"

#include "IntegrationThunderbird.h"

DesinstalleClientNatifThunderbird::DesinstalleClientNatifThunderbird(IntegrationThunderbird* integration_,
                                                                     std::uint32_t typeEtape_)
    : ImplEtapeIntegration(integration_, typeEtape_), integrationThunderbird(integration_) {
    MetsTitreTraduit("Retrait du client de messagerie native");
}

bool DesinstalleClientNatifThunderbird::ExecuteEtape() {
    return integrationThunderbird->DesinstalleClientNatif(NecessiteElevation());
}

bool DesinstalleClientNatifThunderbird::VerifieEtape(UniChaine&) {
    return !integrationThunderbird->EstClientNatifInstalle();
}

void DesinstalleClientNatifThunderbird::InitialiseDirectives() {}
