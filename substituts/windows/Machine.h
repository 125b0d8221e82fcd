#pragma once
// The machine folder: one host folder stands for one Windows machine and its user.
// This is the only place that knows where a Windows path really lives.
//
// A link met on a path is followed as Windows follows a junction when it leads
// inside the same drive folder. One that leads outside it, or nowhere, is an
// entry the process may not open: nothing is read, written or removed through
// it, and stderr names it once.

#include <QString>

class Machine {
public:
    // The machine of this process: the folder given by Choisis, or else the
    // VIRELINE_MACHINE environment variable. Empty when neither is set.
    static QString Dossier();
    static void Choisis(const QString& dossier);

    // Whether the last name of a path is followed when it is a link (to open what
    // it leads to) or taken as it is (to remove the link itself).
    enum Dernier { Suivi, TelQuel };

    struct Resolution {
        // Host path; empty when the path names nothing of the machine, or when a
        // link before its last name is refused.
        QString hote;
        // Its last name is a link, kept as it is.
        bool lien = false;
        // A link on the path leads outside its drive folder, or nowhere.
        bool refuse = false;
        // Seen to exist while the path was looked up; false says nothing.
        bool existe = false;
    };

    // The Windows path ("C:\Users\...") on the machine folder, looked up
    // case-insensitively and case-preservingly as on NTFS. ".." stops at the drive
    // root. Nothing when the path has no drive letter, holds a name that is not a
    // Windows name, or no machine is set.
    static Resolution Resous(const QString& cheminWindows, Dernier dernier = Suivi);

    // Host path of a Windows path, with every link followed; empty as for Resous,
    // and also when a link on the path is refused.
    static QString CheminHote(const QString& cheminWindows);

    // A name that a Windows folder may hold: not empty, no "\" or "/", none of
    // the characters NTFS refuses (":*?"<>|" and control characters).
    static bool EstNomWindows(const QString& nom);

    // Host folder of the agent's own stores (settings, pseudo-preferences, journal).
    static QString DossierAgent();
};
