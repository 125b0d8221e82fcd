/*
 * Declares the step that checks for the user's profiles folder.
 */
#pragma once
// The client must have a profiles folder for the user.

#include "ImplEtapeIntegration.h"

class IntegrationMozilla;

class EtapePresencePrefsMozilla : public ImplEtapeIntegration {
public:
    EtapePresencePrefsMozilla(IntegrationMozilla* integration, std::uint32_t typeEtape);

    bool ExecuteEtape() override;
    bool VerifieEtape(UniChaine& message) override;
    bool EffectueEtapeSurContinuer() override;
    bool EffectueEtapeSurReessayer() override;
    void InitialiseDirectives() override;

private:
    // The same object as the base's integration, kept with its Mozilla type so its profile calls
    // need no cast.
    IntegrationMozilla* integrationMozilla;
};
