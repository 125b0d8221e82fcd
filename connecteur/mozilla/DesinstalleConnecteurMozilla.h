#pragma once
// The connector add-on is taken out of every profile.

#include "ImplEtapeIntegration.h"

class IntegrationMozilla;

class DesinstalleConnecteurMozilla : public ImplEtapeIntegration {
public:
    DesinstalleConnecteurMozilla(IntegrationMozilla* integration, std::uint32_t typeEtape);

    bool ExecuteEtape() override;
    bool VerifieEtape(UniChaine& message) override;
    void InitialiseDirectives() override;

private:
    IntegrationMozilla* integrationMozilla;
};
