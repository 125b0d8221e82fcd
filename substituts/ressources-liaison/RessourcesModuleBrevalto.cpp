/*
 * Serves the agent's resource files by name from one of two folders under the installation folder.
 * A name is checked first so that it can only be a plain file name. Text files are decoded by
 * ziv::Fichier::DecodeTexte, and images are decoded as PNG into a QPixmap. The output argument is
 * assigned only after both the read and the decode have succeeded.
 */
#include "RessourcesModuleBrevalto.h"

#include "RoutinesConnexionVireline.h"
#include "RoutinesFichier.h"
#include "ZivFichier.h"

#include <QPixmap>

namespace {

// A resource is a file of its folder, never a path that could reach elsewhere.
bool EstNomDeFichier(const UniChaine& nom) {
    // Any ".." inside the name is refused, not only a whole component. For example, "a..b.md" is
    // rejected along with "..\x.md", and "C:x" is rejected because of its colon.
    const QString& q = nom.DonneQString();
    return !q.isEmpty() && !q.contains(QLatin1Char('\\')) && !q.contains(QLatin1Char('/')) &&
           !q.contains(QLatin1Char(':')) && !q.contains(QLatin1String(".."));
}

bool LisRessource(const UniChaine& nom, bool specifique, QByteArray& octets) {
    if (!EstNomDeFichier(nom))
        return false;
    return RoutinesFichier::LisOctets(RessourcesModuleBrevalto::DonneDossierRessources(specifique) + nom,
                                      octets);
}

} // namespace

UniChemin RessourcesModuleBrevalto::DonneDossierRessources(bool specifique) {
    // The components are separated by backslashes, as in a Windows path.
    return RoutinesConnexionVireline::DonneDossierInstallation().AjouteComposantChemin(
        specifique ? "Ressources\\Brevalto" : "Ressources\\Commun");
}

bool RessourcesModuleBrevalto::DonneRessourceTexte(const UniChaine& nom, bool specifique, UniChaine& texte) {
    QByteArray octets;
    if (!LisRessource(nom, specifique, octets))
        return false;
    texte = ziv::Fichier::DecodeTexte(octets);
    return true;
}

bool RessourcesModuleBrevalto::DonneRessourceImage(const UniChaine& nom, bool specifique,
                                                   ImageCommune& image) {
    QByteArray octets;
    QPixmap pixmap;
    // The format is forced to PNG, so an image in any other format fails even if Qt could read it;
    // `image` then stays as it was.
    if (!LisRessource(nom, specifique, octets) || !pixmap.loadFromData(octets, "PNG"))
        return false;
    image.Prends(pixmap);
    return true;
}
