/*
 * Reads one answer per line from the input stream it was given and writes its prompts to the
 * output stream it was given. The interactive flag is only stored for callers to read; Demande
 * asks whatever its value.
 */
#include "Interlocuteur.h"

#include "TexteAgent.h"

#include <unistd.h>

Interlocuteur::Interlocuteur(std::istream& entree_, std::ostream& sortie_, bool interactif_)
    : entree(entree_), sortie(sortie_), interactif(interactif_) {}

bool Interlocuteur::EntreeEstUnTerminal() {
    // This tests descriptor 0 itself, not the stream passed to the constructor.
    return isatty(STDIN_FILENO) == 1;
}

Interlocuteur::Reponse Interlocuteur::Demande(const UniChaine& principal, const UniChaine& ignorer) {
    for (;;) {
        sortie << "  [1] " << principal << "   [2] " << ignorer << "   "
               << TexteAgent("[q] Quitter").toStdString() << "\n  "
               << TexteAgent("Votre choix : ").toStdString() << std::flush;
        std::string reponse;
        // The end of the input, or a read failure, counts as quitting, so a closed pipe cannot
        // loop forever.
        if (!std::getline(entree, reponse))
            return Quitter;
        // Only exact answers count: " 1" or "1 " is refused and the menu is shown again.
        if (reponse == "1")
            return BoutonPrincipal;
        if (reponse == "2")
            return BoutonIgnorer;
        if (reponse == "q" || reponse == "Q")
            return Quitter;
        sortie << "  " << TexteAgent("Réponse non comprise : tapez 1, 2 ou q.").toStdString() << '\n';
    }
}
