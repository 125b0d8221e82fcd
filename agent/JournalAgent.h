#pragma once
// The agent's view of the journal: where each of its commands begins, and the
// lines to print.

#include <QString>
#include <ostream>

namespace JournalAgent {

// Records where the journal stands in the agent's settings, then writes the
// command's own line: what follows belongs to this command.
void MarqueDebut(const QString& commande);

// Every line, or only those written since the last command began; of a very
// long journal, only its last lines, with a note on `erreurs`. Throws
// ErreurAgent when the journal file may not be read.
void Affiche(std::ostream& sortie, std::ostream& erreurs, bool derniereExecution);

} // namespace JournalAgent
