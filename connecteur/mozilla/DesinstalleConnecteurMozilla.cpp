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

// Done when no profile holds a file of the connector any more, even one whose
// version cannot be read.
bool DesinstalleConnecteurMozilla::VerifieEtape(UniChaine&) {
    integrationMozilla->InitialiseVersionIntegrationInstallay();
    return !integrationMozilla->EstConnecteurDansUnProfil();
}

void DesinstalleConnecteurMozilla::InitialiseDirectives() {}
