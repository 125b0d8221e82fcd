#pragma once
// The host service that the agent hands to the module's integrations. A step that
// needs administrator rights reaches it as an "effectueEtape" request, which goes
// to the elevated helper; the agent's own messages ask the helper for the
// prerequisite batches, so that they never run in this process.

#include "ClientAuxiliaireEleve.h"
#include "ServiceHote.h"

#include <nlohmann/json.hpp>
#include <ostream>

class ServiceHoteAgent : public ServiceHote {
public:
    ServiceHoteAgent(const ParametresAuxiliaire& parametres, std::ostream& erreurs);
    ~ServiceHoteAgent() override = default;

    UniChaine DonneNomAgent() override;
    UniChaine DonneVersionAgent() override;
    // This agent takes no demand: false, with a message.
    bool TraiteDemande(const UniChaine& demande, void* donnees) override;
    // The helper's reply, as one JSON object. {"valeurBooleen":false} for a request
    // that is not a JSON object; empty when the helper is absent, dies or does not
    // answer in time. Problems are reported on the error stream.
    std::string TraiteRequete(const std::string& requete) override;

    // Once per run, after this process has built its own integrations.
    bool DemarreAuxiliaire();
    // The integration's prerequisite batch (InstallePrerequis, or DesinstallePrerequis
    // when not `ajout`), performed by the helper; false when it fails or is not performed.
    bool EffectuePrerequis(const UniChaine& identifiant, bool ajout);

    qint64 PidAuxiliaire() const { return auxiliaire.Pid(); }

private:
    std::string Transmet(const nlohmann::json& message);

    ClientAuxiliaireEleve auxiliaire;
    std::ostream& erreurs;
};
