#pragma once
// A fresh Windows-like machine for the demonstration: Thunderbird 91 and
// Postbox 7 installed as their installers leave them (executables with their
// version resources and icons, "App Paths" keys), a user with two Thunderbird
// profiles and one Postbox profile, and the agent installed (InstallationAgent).
// No client runs; each client's executable starts the mail-client stand-in.

#include <QString>

class MachineDemo {
public:
    struct Options {
        // The agent's language (1 French, 2 Canadian English, 3 English); 0 leaves it unset (French).
        int langue = 0;
        // The build's programs folder; empty: the one that holds this library.
        QString dossierBinaires;
    };

    // Makes the machine in `dossier`, which must be absent or empty. Throws
    // std::runtime_error, leaving the folder as it found it, when the folder
    // holds something, a file of the build is missing or a write fails.
    static void Cree(const QString& dossier);
    static void Cree(const QString& dossier, const Options& options);
};
