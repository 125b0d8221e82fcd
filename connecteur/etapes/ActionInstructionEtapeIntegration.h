#pragma once
// One button of a step's instruction.

#include "PartageAgent.h"
#include "UniChaine.h"

#include <cstdint>

enum eTypeAction : std::int32_t { Aucune = 0, Ignorer = 1, Continuer = 2, Reessayer = 3 };

class PARTAGE_AGENT ActionInstructionEtapeIntegration {
public:
    ActionInstructionEtapeIntegration(std::int32_t type, bool ajout);

    // Types 1 to 3 also change the text; any other keeps the text it had.
    void MetsTypeAction(std::int32_t type);

    UniChaine libelle;
    std::int32_t typeAction = Aucune;
    bool estAjout = false;
};
