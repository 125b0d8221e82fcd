#pragma once
// Every registration of the native-messaging host is removed (prerequisite of the
// removal, with administrator rights).

#include "ImplEtapeIntegration.h"

class IntegrationThunderbird;

class DesinstalleClientNatifThunderbird : public ImplEtapeIntegration {
public:
    DesinstalleClientNatifThunderbird(IntegrationThunderbird* integration, std::uint32_t typeEtape);

    bool ExecuteEtape() override;
    bool VerifieEtape(UniChaine& message) override;
    void InitialiseDirectives() override;

private:
    IntegrationThunderbird* integrationThunderbird;
};
