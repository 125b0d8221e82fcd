#include "DesinstalleConnecteurMozilla.h"

#include "IntegrationMozilla.h"

DesinstalleConnecteurMozilla::DesinstalleConnecteurMozilla(IntegrationMozilla* integration_,
                                                           std::uint32_t typeEtape_)
    : ImplEtapeIntegration(integration_, typeEtape_), integrationMozilla(integration_) {
    MetsTitreTraduit("Retrait du connecteur");
}

bool DesinstalleConnecteurMozilla::ExecuteEtape() {
    return integrationMozilla->DesinstalleConnecteur();
}

// Done when no profile holds the connector any more.
bool DesinstalleConnecteurMozilla::VerifieEtape(UniChaine&) {
    integrationMozilla->InitialiseVersionIntegrationInstallay();
    return integrationMozilla->DonneVersionIntegrationInstallee().EstVide();
}

void DesinstalleConnecteurMozilla::InitialiseDirectives() {}
