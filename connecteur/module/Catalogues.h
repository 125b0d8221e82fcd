#pragma once
// The module's translation catalogues.

#include "Traductions.h"

// The module-wide table of catalogues, created empty on first use.
EntreeCatalogue** TableCatalogues();

// Loads the three compiled-in catalogues into the table, unless already done.
// The toolkit calls it whenever it (re)builds its translations.
void ChargeCatalogues();

// The catalogue of the agent's current language, for _Tr.
std::locale* DonneCatalogueCourant();
