#pragma once
// The concrete class the exports create: the Windows values of Thunderbird and
// Postbox, and the registration of the native-messaging host.

#include "IntegrationThunderbird.h"

class IntegrationThunderbirdWin : public IntegrationThunderbird {
public:
    // Comes out fully initialised.
    IntegrationThunderbirdWin(const UniChaine& identifiant, ServiceHote* serviceHote);

    void DonneDiagnostic(DiagnosticDeBase& diagnostic) override;
    UniChaine DonneCleEmplacementLogiciel() override;
    void InitialiseNomExecutable() override;
    UniChemin DonneSousDossierProfiles() override;
    bool EstClientNatifInstalle() override;
    bool DesinstalleClientNatif(bool pourTousLesUtilisateurs) override;
    bool InstalleClientNatif(bool pourTousLesUtilisateurs) override;
};
