/*
 * Checks that RoutinesGeneralesQt::DonneIconDeApplication reads the icon group of an executable
 * copied from the build into the machine, with each size keeping its own pixels. A file without a
 * readable icon, a damaged copy or a missing path must give a null icon. The result must also
 * serialise to PNG.
 */
#include "ExecutablesAbimes.h"
#include "ImageCommune.h"
#include "MachineDeTest.h"
#include "RoutinesGeneralesQtGui.h"

#include <QFile>
#include <QImage>

namespace {

class TestsIconeApplication : public MachineDeTest {};

const char* const kThunderbird = "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe";

QImage Image(const QIcon& icone, int cote) {
    // The pixmap of the normal, off state at a square side, as an image whose pixels can be
    // compared.
    return icone.pixmap(cote, cote, QIcon::Normal, QIcon::Off).toImage();
}

TEST_F(TestsIconeApplication, DonneChaqueTailleDuGroupeDIcones) {
    CopieDonnee(Binaire("pe/thunderbird.exe"), kThunderbird);
    const QIcon icone = RoutinesGeneralesQt::DonneIconDeApplication(kThunderbird);
    ASSERT_FALSE(icone.isNull());
    EXPECT_EQ(icone.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    // 16x16 is blue; 32x32 is orange with a green top-left quarter, which tells
    // that the bottom-up rows were put the right way up; 48x48 is a PNG image.
    EXPECT_EQ(Image(icone, 16).pixel(8, 8), qRgb(0, 0, 255));
    const QImage image32 = Image(icone, 32);
    EXPECT_EQ(image32.size(), QSize(32, 32));
    EXPECT_EQ(image32.pixel(0, 0), qRgb(0, 160, 0));
    EXPECT_EQ(image32.pixel(15, 15), qRgb(0, 160, 0));
    EXPECT_EQ(image32.pixel(16, 0), qRgb(255, 128, 0));
    EXPECT_EQ(image32.pixel(31, 31), qRgb(255, 128, 0));
    EXPECT_EQ(Image(icone, 48).pixel(24, 24), qRgb(128, 0, 128));
}

TEST_F(TestsIconeApplication, SansIconeLisibleLIconeEstNulle) {
    CopieDonnee(Binaire("pe/thunderbird78.exe"), kThunderbird);
    EcrisFichier("C:\\Outils\\lisezmoi.txt", "Ceci n’est pas un exécutable.\r\n");
    // The list holds an executable without a readable icon, a text file, an absent file, a folder
    // and an empty path.
    for (const char* chemin :
         {kThunderbird, "C:\\Outils\\lisezmoi.txt", "C:\\Outils\\absent.exe", "C:\\Outils", ""})
        EXPECT_TRUE(RoutinesGeneralesQt::DonneIconDeApplication(chemin).isNull()) << chemin;
}

TEST_F(TestsIconeApplication, UnExecutableAbimeDonneUneIconeNulleOuLaVraie) {
    QFile f(Binaire("pe/thunderbird.exe"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each damaged copy states whether its icon must still be read. When it is, the 32x32 green
    // corner shows it is the true icon and not another image.
    for (const ExecutableAbime& abime : ExecutablesAbimes(f.readAll())) {
        EcrisFichier(kThunderbird, abime.octets);
        const QIcon icone = RoutinesGeneralesQt::DonneIconDeApplication(kThunderbird);
        EXPECT_EQ(icone.isNull(), !abime.iconeLisible) << abime.nom;
        if (abime.iconeLisible) {
            EXPECT_EQ(Image(icone, 32).pixel(0, 0), qRgb(0, 160, 0)) << abime.nom;
        }
    }
}

TEST_F(TestsIconeApplication, LIconeSeSerialiseEnPng) {
    CopieDonnee(Binaire("pe/thunderbird.exe"), kThunderbird);
    ImageCommune image;
    image.Prends(RoutinesGeneralesQt::DonneIconDeApplication(kThunderbird).pixmap(32, 32));
    const std::string texte = image.DonneRepresentationSerialisee();
    const std::string prefixe = "data:image/png;base64,";
    // The text must be a data URL whose base64 payload decodes to a PNG that reloads at 32x32 with
    // the green corner.
    ASSERT_EQ(texte.substr(0, prefixe.size()), prefixe);
    const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(texte.substr(prefixe.size())));
    ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage relue = QImage::fromData(png, "PNG");
    EXPECT_EQ(relue.size(), QSize(32, 32));
    EXPECT_EQ(relue.pixel(0, 0), qRgb(0, 160, 0));
}

} // namespace
