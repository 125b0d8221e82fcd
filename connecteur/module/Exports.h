#pragma once
// The module's exported functions, as the agent finds them with dlsym: C linkage,
// undecorated names.

#include "ListeIntegrations.h"
#include "PartageAgent.h"

class ServiceHote;

extern "C" {

// Appends the Thunderbird and Postbox integrations that carry add and removal steps.
PARTAGE_AGENT void DonneListeIntegrationsLogiciels(ListeIntegrations& liste, ServiceHote* serviceHote);
// Appends the Thunderbird and Postbox integrations that serve the diagnostic only.
PARTAGE_AGENT void DonneListeDiagnosticsIntegrations(ListeIntegrations& liste, ServiceHote* serviceHote);
// This connector has no settings of its own: nothing is done, the argument is left as it is.
PARTAGE_AGENT void DonneReglagesConnecteur(void* reglages);

using FonctionListeIntegrations = void (*)(ListeIntegrations&, ServiceHote*);
using FonctionReglagesConnecteur = void (*)(void*);
}
