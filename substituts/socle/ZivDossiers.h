#pragma once
// Folders on the machine's Windows paths.

#include "UniChemin.h"

namespace ziv {

// Creates the folder; with `tousNiveaux`, every missing parent too. True when it exists afterwards.
bool CreeDossier(const UniChemin& chemin, bool tousNiveaux = true);

// Removes the folder and everything below it. `parent` is the folder that holds
// it; the removal never reaches outside that folder. A link, the folder itself or
// one found inside it, is removed as a link and never followed. True when the
// tree is gone.
bool DetruisDossier(const UniChemin& dossier, const UniChemin& parent);

} // namespace ziv
