#pragma once
// The native-messaging host is registered: for the current user (visible step) or
// for the whole machine (prerequisite, with administrator rights).

#include "ImplEtapeIntegration.h"

class IntegrationThunderbird;

class InstalleClientNatifThunderbird : public ImplEtapeIntegration {
public:
    InstalleClientNatifThunderbird(IntegrationThunderbird* integration, std::uint32_t typeEtape);

    bool ExecuteEtape() override;
    bool VerifieEtape(UniChaine& message) override;
    void InitialiseDirectives() override;

private:
    IntegrationThunderbird* integrationThunderbird;
};
