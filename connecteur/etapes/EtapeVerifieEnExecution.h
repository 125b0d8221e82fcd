#pragma once
// The step both runs begin with: the software must not be running.

#include "ImplEtapeIntegration.h"

class EtapeVerifieEnExecution : public ImplEtapeIntegration {
public:
    EtapeVerifieEnExecution(IIntegrationLogiciel* integration, std::uint32_t typeEtape);

    bool ExecuteEtape() override;
    bool VerifieEtape(UniChaine& message) override;
    void InitialiseDirectives() override;
};

// The directive description of a common resource in the agent's language, with the
// software's name as its only parameter.
nlohmann::json DescripteurDirectiveCommune(const char* nomFrancais, const char* nomAnglais,
                                           IIntegrationLogiciel& integration);
