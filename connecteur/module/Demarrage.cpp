// What runs when the module is loaded and unloaded: the translation loader is
// registered with the toolkit first, then the compiled-in resources with Qt.

#include "Catalogues.h"
#include "RessourcesCompilees.h"

#include <QResource>
#include <functional>

int qInitResources_zarozez();
int qCleanupResources_zarozez();

void EnregistreRessourcesCompilees() {
    qInitResources_zarozez();
}

void DesenregistreRessourcesCompilees() {
    qCleanupResources_zarozez();
}

bool RessourcesCompileesEnregistrees() {
    return QResource(QStringLiteral(":/fichiers/ZarozezFr.mo")).isValid();
}

namespace {

struct DomaineDeTraduction {
    DomaineDeTraduction()
        : identifiant(AjouterAuxDomainesDeTraduction(std::function<void()>(ChargeCatalogues))) {}
    // The toolkit outlives the module: it must not call back into unloaded code.
    ~DomaineDeTraduction() { RetirerDesDomainesDeTraduction(identifiant); }
    int identifiant;
} domaine;

} // namespace

// The generated resource set registers itself after the loader above, and
// unregisters itself when the module is unloaded.
#include "qrc_zarozez.cpp"
