#pragma once
// How a test starts Debian's real Thunderbird, shared by the tests and the
// wrapper that the machine starts in its place: headless, with Marionette, on
// one profile, everything it writes outside the profile kept in a private folder.

#include "ProcessusLie.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace LancementThunderbird {

// The line the wrapper writes once Thunderbird has ended and its window is closed, before the exit code.
inline constexpr const char* kFinEnveloppe = "Fin de Thunderbird, code ";
// The FIFO that ties the wrapper to the test, and the lock the wrapper holds while it lives, in the private
// folder.
inline constexpr const char* kCordon = "cordon";
inline constexpr const char* kVerrouEnveloppe = "enveloppe.verrou";

// Host path of the thunderbird command; empty when it is not installed.
QString Programme();
// Thunderbird's home in the private folder.
QString Maison(const QString& dossierPrive);
// Its error output, in the private folder.
QString FichierErreurs(const QString& dossierPrive);

// Starts Thunderbird on the profile with these arguments added; throws std::runtime_error when it cannot
// start.
void Demarre(ProcessusLie& processus, const QString& dossierPrive, const QString& profil,
             const QStringList& arguments);

} // namespace LancementThunderbird
