#pragma once
// Access to the agent's integration settings (ReseauIni).

#include "ReseauIni.h"

class ReseauIniVireline {
public:
    // The agent's integration settings, or nullptr when the machine has none.
    // With `creer`, settings that do not exist yet are created (nullptr, with a
    // message, when no machine is chosen). Instance(false) never creates them.
    static ReseauIni* Instance(bool creer);
};
