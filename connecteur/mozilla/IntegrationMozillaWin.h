#pragma once
// What a Mozilla-family client needs on Windows: its location from the "App Paths"
// key, whether it runs from its top-level window, and a copy of each profile's
// add-on settings for the diagnostic.

#include "IntegrationMozilla.h"

class IntegrationMozillaWin : public IntegrationMozilla {
public:
    using IntegrationMozilla::IntegrationMozilla;

    void DonneDiagnostic(DiagnosticDeBase& diagnostic) override;
    bool LogicielEstEnExecution() override;
    void InitialiseEmplacementLogiciel() override;
    void InitialiseVersionLogiciel() override;
};
