/*
 * Declares the step that adds the connector, keeping the integration with its Mozilla type so the
 * step can call InstalleConnecteur and the per-profile check.
 */
#pragma once
// The connector add-on is put into every profile.

#include "ImplEtapeIntegration.h"

class IntegrationMozilla;

class InstalleConnecteurMozilla : public ImplEtapeIntegration {
public:
    InstalleConnecteurMozilla(IntegrationMozilla* integration, std::uint32_t typeEtape);

    bool ExecuteEtape() override;
    bool VerifieEtape(UniChaine& message) override;
    void InitialiseDirectives() override;

private:
    IntegrationMozilla* integrationMozilla;
};
