#pragma once
// A file opened on a Windows path of the machine.

#include "UniChemin.h"
#include "ZivExceptions.h"

#include <QByteArray>

namespace ziv {

class Fichier {
public:
    // Throws exceptions::OuvertureEchouee, with the path in its message, when the
    // file cannot be opened.
    void OuvreEnLectureSeule(const UniChemin& chemin);

    // The whole text, decoded: a byte-order mark picks UTF-8 or UTF-16; without
    // one the text is read as UTF-8, or as Windows-1252 when it is not valid UTF-8.
    UniChaine DonneToutLeTexte() const;
    const QByteArray& DonneOctets() const { return octets; }

    // Whether something exists at the path, and whether it is a folder.
    static bool FichierExiste(const UniChemin& chemin, bool& estDossier);

    static UniChaine DecodeTexte(const QByteArray& octets);

private:
    UniChemin chemin;
    QByteArray octets;
};

} // namespace ziv
