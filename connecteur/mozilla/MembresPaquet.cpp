/*
 * Reads "install.rdf" and the manifest version from an add-on package in one call, caching the
 * result per package path.
 */
#include "MembresPaquet.h"

#include "CacheParEmpreinte.h"
#include "FichiersMozilla.h"
#include "RoutinesGeneralesQt.h"

std::shared_ptr<const MembresPaquet> MembresPaquet::Donne(const UniChemin& paquet) {
    // The cache calls Lis only when the package is new or changed.
    static CacheParEmpreinte<MembresPaquet> cache(&MembresPaquet::Lis);
    return cache.Donne(paquet);
}

std::shared_ptr<const MembresPaquet> MembresPaquet::Lis(const UniChemin& paquet) {
    // One optional comes back per requested name, in order: [0] is "install.rdf" and [1] is
    // "manifest.json". A missing member leaves its field empty.
    const std::vector<std::optional<UniChaine>> textes = RoutinesGeneralesQt::DonneContenusFichiers(
        paquet, {"install.rdf", "manifest.json"}, UniChaine::UTF8, RoutinesGeneralesQt::FormatTexte);
    auto membres = std::make_shared<MembresPaquet>();
    if (textes[0])
        membres->installRdf = RoutinesGeneralesQt::FiltreContenuFichierJson(*textes[0]);
    if (textes[1])
        membres->versionManifeste =
            VersionManifeste(RoutinesGeneralesQt::FiltreContenuFichierJson(*textes[1]));
    return membres;
}
