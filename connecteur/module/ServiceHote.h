#pragma once
// The agent's host service, handed to the list exports. The module never owns it.

#include "PartageAgent.h"
#include "UniChaine.h"

#include <string>

class PARTAGE_AGENT ServiceHote {
public:
    // The agent's own operations; the module never calls them.
    virtual UniChaine DonneNomAgent() = 0;
    virtual UniChaine DonneVersionAgent() = 0;
    // A demand passed on unchanged by IIntegrationLogiciel::TransmetAuServiceHote.
    virtual bool TraiteDemande(const UniChaine& demande, void* donnees) = 0;
    // A request (UTF-8 JSON text) and its reply; empty means no answer.
    virtual std::string TraiteRequete(const std::string& requete) = 0;

protected:
    // After the four operations, so that their slots stay where the module calls them.
    virtual ~ServiceHote() = default;
};
