/*
 * Finds the executable that owns a window through Bureau, upper-cases its file name, and answers
 * it either after its folder or alone.
 */
#include "RoutinesFenetres.h"

#include "Bureau.h"
#include "UniChemin.h"

bool DonneNomEXEAPartirHWND(HWND fenetre, UniChaine& nom, bool cheminComplet) {
    nom.Vide();
    const UniChemin chemin(Bureau::CheminExecutable(fenetre));
    if (chemin.EstVide())
        return false;
    UniChaine fichier = chemin.DonneDernierComposantChemin();
    fichier.Majusculise();
    nom = cheminComplet ? UniChaine(chemin.DonneChaineEnEnlevantDernierComposantChemin() + fichier) : fichier;
    return true;
}
