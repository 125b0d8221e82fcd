/*
 * Encodes the pixmap as PNG into an in-memory buffer and wraps the base64 text as a data URL; a
 * null pixmap or a failed encoding gives an empty string.
 */
#include "ImageCommune.h"

#include <QBuffer>

std::string ImageCommune::DonneRepresentationSerialisee() const {
    if (pixmap.isNull())
        return {};
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    if (!pixmap.save(&tampon, "PNG"))
        return {};
    return "data:image/png;base64," + png.toBase64().toStdString();
}
