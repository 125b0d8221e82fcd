#pragma once
// Rights of the current process, as Windows Vista and later grant them.

namespace RoutinesVista {

// Whether the process runs elevated (with administrator rights).
bool DonneEstEleve();

} // namespace RoutinesVista
