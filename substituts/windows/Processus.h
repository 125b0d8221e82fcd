#pragma once
// Properties the current process is started with.

namespace Processus {

// Whether the process runs elevated (with administrator rights). A process is
// elevated when it is started with VIRELINE_ELEVE=1 in its environment; the agent
// starts its elevated helper that way. Tests may change it with MetsEleve.
bool EstEleve();
void MetsEleve(bool eleve);

} // namespace Processus
