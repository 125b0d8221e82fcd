#pragma once
// The agent's folders on the machine's drive C:.

#include "UniChemin.h"

namespace RoutinesConnexionVireline {

// Where the agent is installed: "C:\Program Files\Vireline".
UniChemin DonneDossierInstallation();
// The agent's connectors, one sub-folder per application (its packages; for
// Firefox the native-messaging manifest under Firefox\Bin):
// "C:\Program Files\Vireline\Zarozezs".
UniChemin DonneDossierZarozezs();
// Where the files of a diagnostic are gathered before the agent files the report:
// "C:\Users\<user>\AppData\Local\Temp\Vireline\CorvikInfos". Created by whoever
// puts something in it.
UniChemin DonneDossierTemporaireDuCorvikInfos();

} // namespace RoutinesConnexionVireline
