#pragma once
// The agent's installed files, laid on a machine as the agent's installer lays them:
//   - the connector packages, in "C:\Program Files\Vireline\Zarozezs\Thunderbird\" and "...\Postbox\";
//   - the native-messaging manifest that the connector add-ons reach the agent through,
//     "C:\Program Files\Vireline\Zarozezs\Firefox\Bin\com.brevalto.vireline.64.json";
//   - the help pages in French and English with their pictures: the connector's own in
//     "C:\Program Files\Vireline\Ressources\Brevalto", the agent's common ones in "...\Commun".
// The registry is left to the connector module, which points it at the manifest.

#include "UniChemin.h"

#include <QString>
#include <vector>

class InstallationAgent {
public:
    // Installs, or brings up to date, the files on the machine folder `dossierMachine`,
    // taken from the build's programs folder (empty: the one that holds this library).
    // Throws std::runtime_error on a missing build file or a failed write.
    static void Installe(const QString& dossierMachine, const QString& dossierBinaires = QString());

    static UniChemin CheminManifesteNatif();
    // The program the clients start for the native-messaging host.
    static UniChemin CheminHoteNatif();
    // The add-ons allowed to talk to the host: the Thunderbird, Postbox and Firefox connectors.
    static std::vector<QString> ModulesAutorises();
};
