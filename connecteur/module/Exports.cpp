// The module's exported functions: the catalogue of integrations it offers.

#include "Exports.h"

#include "IntegrationThunderbirdWin.h"

#include <cstring>
#include <new>

namespace {

// The object is built in zero-filled memory, fully initialised by its
// constructor, and handed over in a shared pointer of its own.
void AjouteIntegration(ListeIntegrations& liste, const char* identifiant, ServiceHote* serviceHote) {
    void* memoire = ::operator new(sizeof(IntegrationThunderbirdWin));
    std::memset(memoire, 0, sizeof(IntegrationThunderbirdWin));
    IntegrationThunderbirdWin* integration = nullptr;
    try {
        integration = new (memoire) IntegrationThunderbirdWin(identifiant, serviceHote);
    } catch (...) {
        ::operator delete(memoire);
        throw;
    }
    AjouteAListeIntegrations(liste, std::shared_ptr<IIntegrationLogiciel>(integration));
}

} // namespace

void DonneListeIntegrationsLogiciels(ListeIntegrations& liste, ServiceHote* serviceHote) {
    AjouteIntegration(liste, "Thunderbird.Multiversions.x86", serviceHote);
    AjouteIntegration(liste, "Postbox.Multiversions.x86", serviceHote);
}

void DonneListeDiagnosticsIntegrations(ListeIntegrations& liste, ServiceHote* serviceHote) {
    AjouteIntegration(liste, "Thunderbird.VersionIndefinie.x86", serviceHote);
    AjouteIntegration(liste, "Postbox.VersionIndefinie.x86", serviceHote);
}

void DonneReglagesConnecteur(void*) {}
