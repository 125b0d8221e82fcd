/*
 * Resolves the paths of build outputs under one base folder and throws when a required file is
 * absent. The base folder defaults to the folder of the shared library that holds this code. Each
 * public accessor prefixes its own subfolder and names the build target that the error message
 * points to.
 */
#include "FichiersConstruits.h"

#include <QFileInfo>
#include <dlfcn.h>
#include <stdexcept>

namespace {

// Any object of the library tells where it was loaded from.
const int repere = 0;

// The library lies in bin beside everything else the build makes.
QString DossierDeCetteBibliotheque() {
    // dladdr looks up the shared object that contains the address of repere. On a failure or a
    // missing file name the folder is empty, so every path then starts at the root "/".
    Dl_info info{};
    if (dladdr(&repere, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

FichiersConstruits::FichiersConstruits(const QString& dossierBinaires)
    : dossier(dossierBinaires.isEmpty() ? DossierDeCetteBibliotheque() : dossierBinaires) {}

QString FichiersConstruits::Exige(const QString& relatif, const char* cible) const {
    // The parts are joined with plain '/'. relatif may hold further segments, as in "extension/" +
    // nom.
    const QString chemin = dossier + QLatin1Char('/') + relatif;
    // Only existence is checked, so a directory passes too; this is what lets DossierRessources
    // return a folder.
    if (!QFileInfo::exists(chemin))
        throw std::runtime_error("fichier de la démonstration introuvable : " + chemin.toStdString() +
                                 " (construisez la cible " + cible + ")");
    return chemin;
}

QString FichiersConstruits::Paquet(const QString& nom) const {
    return Exige(QStringLiteral("extension/") + nom, "PaquetsConnecteur");
}

QString FichiersConstruits::Executable(const QString& nom) const {
    return Exige(QStringLiteral("demo/executables/") + nom, "FichiersDemo");
}

QString FichiersConstruits::Image(const QString& nom) const {
    return Exige(QStringLiteral("demo/images/") + nom, "FichiersDemo");
}

QString FichiersConstruits::DossierRessources(const QString& nom) const {
    return Exige(QStringLiteral("demo/ressources/") + nom, "FichiersDemo");
}

QString FichiersConstruits::ClientMessagerie() const {
    return Exige(QStringLiteral("client-messagerie"), "client-messagerie");
}
