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

// Done only when every profile holds a copy the integration accepts: an add that
// was interrupted after the first profiles is not complete.
bool InstalleConnecteurMozilla::VerifieEtape(UniChaine&) {
    integrationMozilla->InitialiseVersionIntegrationInstallay();
    return integrationMozilla->EstConnecteurDansChaqueProfil();
}

void InstalleConnecteurMozilla::InitialiseDirectives() {}
