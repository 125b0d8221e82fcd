#pragma once
// One entry of a usage page: a Markdown resource in French and in English.

#include "UniChaine.h"

class InfosUtilisationIntegration {
public:
    InfosUtilisationIntegration(const UniChaine& francais, const UniChaine& anglais, bool specifique)
        : nomRessourceFrancais(francais), nomRessourceAnglais(anglais), ressourceSpecifique(specifique) {}

    UniChaine nomRessourceFrancais;
    UniChaine nomRessourceAnglais;
    // Handed to the resource library: this connector's own resources, or the agent's common ones.
    bool ressourceSpecifique;
};
