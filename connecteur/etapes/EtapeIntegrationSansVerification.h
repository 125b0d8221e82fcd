#pragma once
// A step the module cannot check by itself: the user performs it by hand and
// confirms, and the confirmation is kept in the agent's pseudo-preferences.

#include "ImplEtapeIntegration.h"

class EtapeIntegrationSansVerification : public ImplEtapeIntegration {
public:
    EtapeIntegrationSansVerification(IIntegrationLogiciel* integration, std::uint32_t typeEtape,
                                     const UniChaine& titre, const UniChaine& cle);

    bool ExecuteEtape() override;
    bool VerifieEtape(UniChaine& message) override;
    bool EffectueEtapeSurContinuer() override;
    bool EffectueEtapeSurReessayer() override;
    void InitialiseDirectives() override;

    // Forgets the user's confirmation.
    virtual void AnnuleConfirmation();

protected:
    UniChaine clePrefConfirmation;

private:
    void MetsConfirmation(bool confirmee);
};
