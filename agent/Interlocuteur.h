#pragma once
// Asks the user what to do about a step that waits for them. Without a user (the
// --non-interactif option, or an input that is not a terminal) nothing is asked.

#include "UniChaine.h"

#include <istream>
#include <ostream>

class Interlocuteur {
public:
    enum Reponse { BoutonPrincipal, BoutonIgnorer, Quitter };

    Interlocuteur(std::istream& entree, std::ostream& sortie, bool interactif);

    // Whether the standard input is a terminal.
    static bool EntreeEstUnTerminal();

    bool EstInteractif() const { return interactif; }
    // Offers the two buttons and quitting; asks again until the answer is one of
    // them. The end of the input means quitting.
    Reponse Demande(const UniChaine& principal, const UniChaine& ignorer);

private:
    std::istream& entree;
    std::ostream& sortie;
    bool interactif;
};
