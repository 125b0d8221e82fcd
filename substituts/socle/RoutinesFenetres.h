#pragma once
// What the toolkit tells about a top-level window of the desktop.

#include "TypesWin32.h"
#include "UniChaine.h"

// The executable of the process that owns the window, with its file name in upper
// case: with `cheminComplet`, its whole Windows path
// ("C:\Program Files\Mozilla Thunderbird\THUNDERBIRD.EXE"), otherwise the file name
// alone ("THUNDERBIRD.EXE"). False, and `nom` empty, for an unknown window.
bool DonneNomEXEAPartirHWND(HWND fenetre, UniChaine& nom, bool cheminComplet = true);
