#pragma once
// The machine folder: one host folder stands for one Windows machine and its user.
// This is the only place that knows where a Windows path really lives.

#include <QString>

class Machine {
public:
    // The machine of this process: the folder given by Choisis, or else the
    // VIRELINE_MACHINE environment variable. Empty when neither is set.
    static QString Dossier();
    static void Choisis(const QString& dossier);

    // Host path of a Windows path ("C:\Users\..."), looked up case-insensitively
    // and case-preservingly as on NTFS. ".." stops at the drive root. Empty when
    // the path has no drive letter, holds a character NTFS refuses, or no machine is set.
    static QString CheminHote(const QString& cheminWindows);

    // Host folder of the agent's own stores (settings, pseudo-preferences, journal).
    static QString DossierAgent();
};
