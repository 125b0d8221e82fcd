#pragma once
// The machine folder of a command: the --machine option, else the VIRELINE_MACHINE
// environment variable, else the demo machine. The folder is chosen for the
// stand-ins of this process and exported to the processes it starts.

#include <QString>

namespace ChoixMachine {

// Answers the host folder chosen. Throws ErreurAgent (exit code 2) when the folder
// does not exist, and when no folder is given and no demo machine can be made.
QString Choisis(const QString& option);

} // namespace ChoixMachine
