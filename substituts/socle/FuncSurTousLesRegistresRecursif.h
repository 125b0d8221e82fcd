#pragma once
// The toolkit's registry walk: one call of a function for every value of a key
// and of all the keys below it.

#include "RegistreWin32.h"
#include "UniChaine.h"

// Called with the key open for reading (the data can be read through it), the
// key's path, the value's name (empty for the default value), its type and the
// walk's context. False stops the walk.
using FonctionSurRegistre = bool (*)(HKEY cle, const UniChaine& cheminCle, const UniChaine& nomValeur,
                                     DWORD type, void* contexte);

// Walks the key `chemin` below `racine` in the view `vue` (KEY_WOW64_64KEY or
// KEY_WOW64_32KEY): first the key's values in their order, then each sub-key in
// turn, depth first. The path given to the function is `chemin` (without a
// trailing backslash) followed by the sub-key names. A key that does not exist
// calls nothing. When a sub-key cannot be opened or read, `continuer` true goes
// on with the others, false ends the walk there.
// False when the key is missing or the walk was stopped, by the function or by a
// failure with `continuer` false.
bool FuncSurTousLesRegistresRecursif(HKEY racine, const UniChaine& chemin, FonctionSurRegistre fonction,
                                     void* contexte, bool continuer, REGSAM vue);
