#pragma once
// Icons of the machine's executables.

#include "UniChemin.h"

#include <QIcon>

namespace RoutinesGeneralesQt {

// The icon of an executable: its first icon group, with every size the group
// holds. A null icon when the file is missing, is not an executable, is damaged
// or has no icon, and when the process has no Qt GUI application.
QIcon DonneIconDeApplication(const UniChemin& executable);

} // namespace RoutinesGeneralesQt
