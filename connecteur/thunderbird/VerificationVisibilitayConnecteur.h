#pragma once
// The connector's button must show in the compose window (Thunderbird 78 and later).

#include "ImplEtapeIntegration.h"

class IntegrationThunderbird;

class VerificationVisibilitayConnecteur : public ImplEtapeIntegration {
public:
    VerificationVisibilitayConnecteur(IntegrationThunderbird* integration, std::uint32_t typeEtape);

    bool ExecuteEtape() override;
    bool VerifieEtape(UniChaine& message) override;
    void InitialiseDirectives() override;

private:
    IntegrationThunderbird* integrationThunderbird;
};
