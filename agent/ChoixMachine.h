#pragma once
// The machine folder of a command: the --machine option, else the VIRELINE_MACHINE
// environment variable, else the demo machine. The folder is chosen for the
// stand-ins of this process and exported to the processes it starts.
//
// A machine folder holds its registry (registre/) or its machine.ini; the agent
// refuses any other folder, and writes nothing in it.

#include <QString>

namespace ChoixMachine {

// Answers the host folder chosen. Throws ErreurAgent (exit code 2) when the folder
// does not exist, is not a folder, or holds neither registre/ nor machine.ini,
// and when no folder is given and no demo machine can be made.
QString Choisis(const QString& option);

// The folder that Choisis would take, without making the demo machine; empty
// when there is none.
QString Candidat(const QString& option);

// Whether the folder holds registre/ or machine.ini, as a machine folder does.
bool EstDossierMachine(const QString& dossier);

} // namespace ChoixMachine
