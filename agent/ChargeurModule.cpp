/*
 * Loads the module with dlopen and resolves its three exports in the constructor, keeping the
 * handle until destruction. If any export is missing, the handle is closed before the error goes
 * on, because the destructor does not run for a constructor that throws.
 */
#include "ChargeurModule.h"

#include "ErreurAgent.h"
#include "TexteAgent.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace {

QString DerniereErreurDl() {
    const char* erreur = dlerror();
    return erreur != nullptr ? QString::fromLocal8Bit(erreur) : TexteAgent("raison inconnue");
}

} // namespace

ChargeurModule::ChargeurModule(const QString& chemin_) : chemin(chemin_) {
    // The file is checked first, so a missing file gets its own message instead of dlerror's text.
    if (!QFileInfo(chemin).isFile())
        throw ErreurAgent(TexteAgent("module introuvable : %1").arg(chemin).toStdString());
    // RTLD_NOW: a library of the module that is missing shows now, not in the middle of a run.
    poignee = dlopen(QFile::encodeName(chemin).constData(), RTLD_NOW | RTLD_LOCAL);
    if (poignee == nullptr)
        throw ErreurAgent(
            TexteAgent("impossible de charger le module : %1").arg(DerniereErreurDl()).toStdString());
    try {
        listeIntegrations =
            reinterpret_cast<FonctionListeIntegrations>(Symbole("DonneListeIntegrationsLogiciels"));
        listeDiagnostics =
            reinterpret_cast<FonctionListeIntegrations>(Symbole("DonneListeDiagnosticsIntegrations"));
        reglages = reinterpret_cast<FonctionReglagesConnecteur>(Symbole("DonneReglagesConnecteur"));
    } catch (...) {
        dlclose(poignee);
        throw;
    }
}

ChargeurModule::~ChargeurModule() {
    dlclose(poignee);
}

QString ChargeurModule::CheminParDefaut() {
    // The default is the program's own directory plus a fixed library file name.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libZarozezThunderbird.so");
}

void* ChargeurModule::Symbole(const char* nom) const {
    // Clearing dlerror first makes the text reported after a failed dlsym belong to this call.
    dlerror();
    void* symbole = dlsym(poignee, nom);
    if (symbole == nullptr)
        throw ErreurAgent(TexteAgent("le module %1 n’exporte pas %2 : %3")
                              .arg(chemin, QString::fromLatin1(nom), DerniereErreurDl())
                              .toStdString());
    return symbole;
}
