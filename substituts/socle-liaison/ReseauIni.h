#pragma once
// The agent's integration settings: for each software it can tie into, whether
// the user wants it integrated. They live in the agent's settings file
// ([agent] of <machine>/agent/reglages.ini):
//   reseau=1                      the agent has its integration settings
//   integration\Thunderbird=1     the preference for one software (an eEtat value)

#include "UniChaine.h"

class ReseauIni {
public:
    // The stored preference for one software.
    enum eEtat {
        Indefini = -1, // nothing stored, or a value that is none of the others
        Desactive = 0, // the user does not want the software integrated
        Active = 1,    // the user wants it integrated
    };

    // `application` is the software's name as in an integration identifier
    // ("Thunderbird"), taken with its case. Indefini for a name that is empty or
    // holds a slash or a backslash.
    eEtat DonnePreferenceIntegrationZarozez(const UniChaine& application) const;
    // False, with a message, for such a name or a value outside eEtat.
    bool MetsPreferenceIntegrationZarozez(const UniChaine& application, eEtat etat);
};
