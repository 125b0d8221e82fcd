#include "DesinstalleClientNatifThunderbird.h"

#include "Catalogues.h"
#include "IntegrationThunderbird.h"

DesinstalleClientNatifThunderbird::DesinstalleClientNatifThunderbird(IntegrationThunderbird* integration_,
                                                                     std::uint32_t typeEtape_)
    : ImplEtapeIntegration(integration_, typeEtape_), integrationThunderbird(integration_) {
    const UniChaine titre = _Tr(DonneCatalogueCourant(), "Retrait du client de messagerie native");
    MetsTitres(titre, titre);
}

bool DesinstalleClientNatifThunderbird::ExecuteEtape() {
    return integrationThunderbird->DesinstalleClientNatif(NecessiteElevation());
}

bool DesinstalleClientNatifThunderbird::VerifieEtape(UniChaine&) {
    return !integrationThunderbird->EstClientNatifInstalle();
}

void DesinstalleClientNatifThunderbird::InitialiseDirectives() {}
