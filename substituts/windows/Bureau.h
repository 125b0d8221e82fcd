#pragma once
// The desktop of the machine: the top-level windows now open, in z-order (front
// first), each with its window class and the Windows path of the executable that
// owns it. Opening and closing a window is how a test or a demo says that a
// program runs. The desktop is kept in <machine>/bureau.json, shared by every
// process of the machine:
//   {"fenetres": [{"identifiant": 2, "classe": "MozillaWindowClass",
//                  "executable": "C:\\Program Files\\Mozilla Firefox\\firefox.exe"}, ...],
//    "prochainIdentifiant": 3}
// A window's HWND is its identifier (1 to 0xFFFFFFFF). Identifiers are never given
// twice, so the handle of a closed window stays unknown. "prochainIdentifiant" may
// be left out of a hand-written file.

#include "CopiesSecours.h"
#include "TypesWin32.h"

#include <QString>
#include <vector>

class Bureau {
public:
    struct Fenetre {
        HWND poignee = nullptr;
        QString classe;
        QString cheminExecutable;
    };

    // Opens a new window in front of the others. nullptr, with a message, when the
    // class or the path is empty or the desktop cannot be changed.
    static HWND OuvreFenetre(const QString& classe, const QString& cheminExecutable);
    // False when no such window is open.
    static bool FermeFenetre(HWND fenetre);
    // Closes every window of that executable (path compared ignoring case); answers how many.
    static int FermeFenetresDe(const QString& cheminExecutable);
    // The open windows, front first; none when the desktop cannot be read.
    static std::vector<Fenetre> Fenetres();
    // Empty when the desktop file can be read and has the right shape; else the
    // file and what is wrong with it.
    static QString VerifieFichier();
    // Puts the desktop file's last sound copy back when it is damaged (CopiesSecours).
    static CopiesSecours::Bilan Restaure();
    static bool CopieSaine();
    // The host path of the desktop's file; empty without a machine.
    static QString Fichier();
    // Windows path of the executable that owns the window; empty for an unknown window.
    static QString CheminExecutable(HWND fenetre);
};
