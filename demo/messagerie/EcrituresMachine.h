#pragma once
// Files laid on the machine by the demo's installers, which stop at the first
// file that cannot be written.

#include "UniChemin.h"

#include <QByteArray>
#include <QString>

namespace EcrituresMachine {

// Writes a whole file at a Windows path of the chosen machine, with its folders.
// Throws std::runtime_error naming the path when it cannot.
void Ecris(const UniChemin& chemin, const QByteArray& octets);

// Copies a host file (one the build made) to a Windows path of the machine.
void Copie(const QString& source, const UniChemin& cible);

} // namespace EcrituresMachine
