#pragma once
// The `restore` command: every store of the machine found damaged (empty,
// truncated, unreadable) is put back from its last sound copy (CopiesSecours),
// and each file restored or beyond repair is named.

#include "ErreurAgent.h"

#include <QString>
#include <ostream>

namespace RestaurationMachine {

// Success when every store is sound afterwards; Inachevee when one is damaged
// and has no sound copy.
CodeSortie Restaure(std::ostream& sortie);

// The line that tells how to bring back the store at `fichier`, when it has a
// sound copy; empty otherwise.
QString Conseil(const QString& fichier);

} // namespace RestaurationMachine
