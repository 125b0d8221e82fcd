#pragma once
// Starting the machine's programs. A Windows executable means nothing to the
// host, so the machine says which host program stands for it, in
// <machine>/programmes.json:
//   { "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe": ["/chemin/du/programme", "argument", ...] }
// Paths are compared ignoring case; the host program receives the arguments
// given there, and the machine folder in VIRELINE_MACHINE.

#include "UniChemin.h"

#include <QStringList>

namespace RoutinesProcessus {

// Starts the program that stands for the executable, detached, its standard
// input and outputs on the null device; false when the machine names none or it
// cannot be started.
bool LanceDetache(const UniChemin& executable);

// Records the host program that stands for an executable of the machine.
bool MetsProgramme(const UniChemin& executable, const QStringList& commande);

// Empty when the programs file can be read and has the right shape; else the
// file and what is wrong with it.
QString VerifieFichier();

} // namespace RoutinesProcessus
