/*
 * Builds the agent's folder paths: the installation folder as a fixed text, the connectors folder
 * beneath it, and the diagnostic folder under the user's folder from RoutinesRepertoire.
 */
#include "RoutinesConnexionVireline.h"

#include "RoutinesRepertoire.h"

namespace RoutinesConnexionVireline {

UniChemin DonneDossierInstallation() {
    return UniChemin("C:\\Program Files\\Vireline");
}

UniChemin DonneDossierZarozezs() {
    return DonneDossierInstallation().AjouteComposantChemin("Zarozezs");
}

UniChemin DonneDossierTemporaireDuCorvikInfos() {
    return RoutinesRepertoire::DonneDossierUtilisateur().AjouteComposantChemin(
        "AppData\\Local\\Temp\\Vireline\\CorvikInfos");
}

} // namespace RoutinesConnexionVireline
