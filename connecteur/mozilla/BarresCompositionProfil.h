#pragma once
// What a profile's "xulstore.json" says of the compose window's toolbars: how
// many of them show the Thunderbird connector's button, in the file's order, up
// to a fault.

#include "LectureJsonProfil.h"

#include <memory>

class BarresCompositionProfil {
public:
    int barresAvecBouton = 0;
    DefautFichierProfil defaut = DefautFichierProfil::Aucun;

    // The toolbars of that file, parsed again only when the file changed.
    static std::shared_ptr<const BarresCompositionProfil> Donne(const UniChemin& fichier);

private:
    static void Analyse(const std::string& texte, BarresCompositionProfil& barres);
};
