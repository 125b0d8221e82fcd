#include "InstalleConnecteurMozilla.h"

#include "IntegrationMozilla.h"

InstalleConnecteurMozilla::InstalleConnecteurMozilla(IntegrationMozilla* integration_,
                                                     std::uint32_t typeEtape_)
    : ImplEtapeIntegration(integration_, typeEtape_), integrationMozilla(integration_) {
    MetsTitreTraduit("Ajout du connecteur");
}

bool InstalleConnecteurMozilla::ExecuteEtape() {
    return integrationMozilla->InstalleConnecteur();
}

// Done when the version found in the profiles is one the integration accepts.
bool InstalleConnecteurMozilla::VerifieEtape(UniChaine&) {
    integrationMozilla->InitialiseVersionIntegrationInstallay();
    return integrationMozilla->DonneSiVersionConnecteurEstValide(
        integrationMozilla->DonneVersionIntegrationInstallee(), '.');
}

void InstalleConnecteurMozilla::InitialiseDirectives() {}
