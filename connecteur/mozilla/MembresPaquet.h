#pragma once
// What the connector reads in an add-on package: its "install.rdf" text and
// the "version" of its "manifest.json", both from one opening of the archive,
// read again only when the package changed.

#include "UniChemin.h"

#include <memory>

class MembresPaquet {
public:
    // The filtered text of "install.rdf" (DonneContenuFichierArchive); empty when none.
    UniChaine installRdf;
    // The string "version" of "manifest.json"; empty when there is none.
    UniChaine versionManifeste;

    static std::shared_ptr<const MembresPaquet> Donne(const UniChemin& paquet);

private:
    static std::shared_ptr<const MembresPaquet> Lis(const UniChemin& paquet);
};
