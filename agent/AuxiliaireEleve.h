#pragma once
// The elevated helper's side: it holds its own integrations and performs, for the
// agent, nothing but a step of the module named by a well-formed request, or an
// integration's prerequisite batch. Every other line is refused with a reason.

#include "CatalogueIntegrations.h"

#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

class AuxiliaireEleve {
public:
    explicit AuxiliaireEleve(const CatalogueIntegrations& integrations);

    // The reply to one request line.
    nlohmann::json Traite(const std::string& ligne);
    // Says "prêt", then answers each line of `entree` on `sortie` until `entree` ends.
    void Sers(std::istream& entree, std::ostream& sortie);

private:
    nlohmann::json EffectueEtape(const std::string& idEtape);
    nlohmann::json EffectuePrerequis(IIntegrationLogiciel& integration, bool ajout);
    nlohmann::json EffectuePrerequisDemandes(IIntegrationLogiciel& integration, bool ajout);
    std::shared_ptr<IEtapeIntegration> TrouveEtapeVisible(const UniChaine& idEtape) const;

    const CatalogueIntegrations& integrations;
};
