/*
 * Answers whether the process runs elevated, as Processus reports it.
 */
#include "RoutinesVista.h"

#include "Processus.h"

namespace RoutinesVista {

bool DonneEstEleve() {
    return Processus::EstEleve();
}

} // namespace RoutinesVista
