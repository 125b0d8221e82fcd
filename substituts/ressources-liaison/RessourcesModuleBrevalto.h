#pragma once
// The Markdown texts (UTF-8) and PNG images that the agent installs for the
// Brevalto connectors, each served by its file name. This connector's own
// resources lie in "C:\Program Files\Vireline\Ressources\Brevalto", those common
// to the agent in "C:\Program Files\Vireline\Ressources\Commun". Names are looked
// up ignoring case, as on Windows.

#include "ImageCommune.h"
#include "UniChemin.h"

class RessourcesModuleBrevalto {
public:
    // The folder of this connector's own resources (`specifique`) or of the common ones.
    static UniChemin DonneDossierRessources(bool specifique);

    // False, with `texte` or `image` left as it was, when the name is empty or
    // names anything but a file of the folder (a "\", "/", ":" or ".." in it), or
    // when the file is absent or unreadable, or for an image, not a PNG image.
    static bool DonneRessourceTexte(const UniChaine& nom, bool specifique, UniChaine& texte);
    static bool DonneRessourceImage(const UniChaine& nom, bool specifique, ImageCommune& image);
};
