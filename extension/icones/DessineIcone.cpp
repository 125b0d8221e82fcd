// Draws the connector's icon, a check mark on a teal tile, as the PNG files
// <dossier>/16.png, 32.png and 64.png that the add-on packages carry.
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <iostream>

namespace {

// The drawing uses a 64-unit grid scaled to taille, so the 16-pixel icon is the 64-pixel one at a
// quarter size. The transparent fill keeps the corners outside the rounded tile clear.
QImage Icone(int taille) {
    QImage image(taille, taille, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.scale(taille / 64.0, taille / 64.0);

    // The gradient runs diagonally, from a lighter teal at the top left to a darker one at the
    // bottom right.
    QLinearGradient degrade(0, 0, 64, 64);
    degrade.setColorAt(0, QColor(0x14, 0xb8, 0xa6));
    degrade.setColorAt(1, QColor(0x0f, 0x5e, 0x59));
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(degrade);
    // The tile leaves a 2-unit margin on each side and has 14-unit corner radii.
    peintre.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);

    QPainterPath coche;
    coche.moveTo(16, 34);
    coche.lineTo(28, 46);
    coche.lineTo(49, 19);
    // Round caps and joins on an 8-unit stroke give the check mark rounded ends through (16,34),
    // (28,46) and (49,19).
    peintre.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    peintre.setBrush(Qt::NoBrush);
    peintre.drawPath(coche);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // The exit status is 2 for wrong usage, 1 when the folder or a file cannot be written, and 0
    // once all three files are saved.
    if (argc != 2) {
        std::cerr << "usage : icone-connecteur <dossier>\n";
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder already exists, so existing PNG files are overwritten.
    if (!QDir().mkpath(dossier)) {
        std::cerr << "icone-connecteur : dossier impossible à créer : " << argv[1] << '\n';
        return 1;
    }
    // Stops at the first file that fails and leaves the files already saved.
    for (int taille : {16, 32, 64}) {
        const QString fichier = QStringLiteral("%1/%2.png").arg(dossier).arg(taille);
        if (!Icone(taille).save(fichier, "PNG")) {
            std::cerr << "icone-connecteur : écriture impossible : " << fichier.toStdString() << '\n';
            return 1;
        }
    }
    return 0;
}
