#pragma once
// The registry dump lines of a diagnostic: one line per registry value.

#include "RegistreWin32.h"
#include "UniChaine.h"

// The callback of the toolkit's registry walk: adds the line of the value to the
// diagnostic object given as context. False, and nothing added, without one.
bool AjouteValeurRegistre(HKEY cle, const UniChaine& cheminCle, const UniChaine& nomValeur, DWORD type,
                          void* contexte);
