/*
 * Finds an executable's icon by reading the file's bytes and having LecteurPE extract its icon as
 * .ico bytes. Qt's ICO reader then decodes every image in those bytes into one QIcon. Before any
 * reading, it checks that a GUI application exists and that the ICO plugin is present; when either
 * is missing it prints the reason on the error output and returns a null icon.
 */
#include "RoutinesGeneralesQtGui.h"

#include "LecteurPE.h"
#include "RoutinesFichier.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <iostream>

namespace {

// Every image of a .ico file, through Qt's ICO image plugin.
QIcon IconeDepuisIco(QByteArray ico) {
    // QBuffer needs an array it can point to, which is why the bytes are taken by value.
    QBuffer tampon(&ico);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, "ico");
    QIcon icone;
    // A failed jump ends the loop early, and images that fail to decode are skipped, so the icon
    // can come out null.
    for (int i = 0; i < lecteur.imageCount() && lecteur.jumpToImage(i); ++i) {
        const QImage image = lecteur.read();
        if (!image.isNull())
            icone.addPixmap(QPixmap::fromImage(image));
    }
    return icone;
}

// Pixmaps need a GUI application, and icons need the ICO plugin to be decoded.
bool PeutDecoderIcones(const UniChemin& executable) {
    // qobject_cast gives null both for a plain QCoreApplication and when there is no application
    // at all.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        std::cerr << "Icône de " << executable << " : il faut une application graphique Qt\n";
        return false;
    }
    if (!QImageReader::supportedImageFormats().contains("ico")) {
        std::cerr << "Icône de " << executable << " : le greffon d’images ICO de Qt manque\n";
        return false;
    }
    return true;
}

} // namespace

namespace RoutinesGeneralesQt {

QIcon DonneIconDeApplication(const UniChemin& executable) {
    QByteArray octets;
    if (!PeutDecoderIcones(executable) || !RoutinesFichier::LisOctets(executable, octets))
        return {};
    // An empty result, whether from no icon or from a file that is not a valid executable, gives
    // the null icon.
    const QByteArray ico = LecteurPE(octets).DonneFichierIcone();
    return ico.isEmpty() ? QIcon() : IconeDepuisIco(ico);
}

} // namespace RoutinesGeneralesQt
