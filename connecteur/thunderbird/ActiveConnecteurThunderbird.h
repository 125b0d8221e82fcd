#pragma once
// The user switches the connector add-on on in the client. The add-on's state in
// the profiles decides; only when no profile lists it does the user's
// confirmation count.

#include "EtapeIntegrationSansVerification.h"

class IntegrationThunderbird;

class ActiveConnecteurThunderbird : public EtapeIntegrationSansVerification {
public:
    ActiveConnecteurThunderbird(IntegrationThunderbird* integration, std::uint32_t typeEtape);

    bool ExecuteEtape() override;
    bool VerifieEtape(UniChaine& message) override;
    bool EffectueEtapeSurContinuer() override;
    bool EffectueEtapeSurReessayer() override;
    void InitialiseDirectives() override;

private:
    bool EtatOuConfirmation();
    IntegrationThunderbird* integrationThunderbird;
};
