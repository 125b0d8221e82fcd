// The images of instructions and usage pages become files of the machine
// folder, under agent/images, and nowhere else.
#include "ImagesMachine.h"
#include "MachineDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString Url(const QByteArray& png) {
    return "data:image/png;base64," + QString::fromLatin1(png.toBase64());
}

class TestsImagesMachine : public MachineDeTest {
protected:
    QString Dossier() const { return Racine() + "/agent/images"; }
};

TEST_F(TestsImagesMachine, UneImageSEcritSousSonNomDansLeDossierDeLAgent) {
    QString erreur;
    const QString chemin =
        ImagesMachine::Ecris("activation-postbox_fr.png", Url(OctetsPng(3, 2, Qt::green)), erreur);
    EXPECT_EQ(chemin, Dossier() + "/activation-postbox_fr.png");
    EXPECT_EQ(erreur, "");
    const QImage image(chemin);
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::green));
}

// A name that is no plain file name (a description, a path, a hidden file)
// gives way to one made from the image, always the same for the same image.
TEST_F(TestsImagesMachine, UnNomQuiNEstPasUnSimpleFichierPrendCeluiDeLImage) {
    const QString url = Url(OctetsPng(2, 2, Qt::red));
    for (const char* nom : {"Le bouton Brevalto", "../../dehors.png", "sous/dossier.png", ".cache.png",
                            "image.gif", "", "a\\b.png"}) {
        QString erreur;
        const QString chemin = ImagesMachine::Ecris(nom, url, erreur);
        EXPECT_TRUE(chemin.startsWith(Dossier() + "/image-")) << nom << " → " << chemin.toStdString();
        EXPECT_TRUE(chemin.endsWith(".png")) << nom;
        EXPECT_EQ(QDir(Dossier()).entryList(QDir::Files), QStringList{QFileInfo(chemin).fileName()}) << nom;
    }
    EXPECT_FALSE(QFile::exists(Racine() + "/../dehors.png"));
}

TEST_F(TestsImagesMachine, CeQuiNEstPasUneImagePngNEstPasEcrit) {
    for (const QString& url : {QString("data:image/gif;base64,R0lGODlhAQABAAAAACw="),
                               QString("data:image/png;base64,@@pas du base64@@"), QString("bouton.png")}) {
        QString erreur;
        EXPECT_EQ(ImagesMachine::Ecris("bouton.png", url, erreur), "") << url.toStdString();
        EXPECT_EQ(erreur, "ce n’est pas une image PNG");
    }
    EXPECT_FALSE(QFile::exists(Dossier()));
}

// A link planted as the images folder, or a FIFO where the file goes, is
// refused at once: nothing is written outside the machine folder, nothing blocks.
TEST_F(TestsImagesMachine, UnLienOuUnFichierSpecialSurLeCheminEstRefuse) {
    QTemporaryDir dehors;
    ASSERT_TRUE(dehors.isValid());
    ASSERT_TRUE(QDir().mkpath(Racine() + "/agent"));
    ASSERT_TRUE(QFile::link(dehors.path(), Dossier()));
    QString erreur;
    EXPECT_EQ(ImagesMachine::Ecris("bouton.png", Url(OctetsPng(1, 1, Qt::red)), erreur), "");
    EXPECT_NE(erreur, "");
    EXPECT_TRUE(QDir(dehors.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    ASSERT_TRUE(QFile::remove(Dossier()));
    ASSERT_TRUE(QDir().mkpath(Dossier()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Dossier() + "/bouton.png").constData(), 0600), 0);
    erreur.clear();
    EXPECT_EQ(ImagesMachine::Ecris("bouton.png", Url(OctetsPng(1, 1, Qt::red)), erreur), "");
    EXPECT_NE(erreur, "");
}

} // namespace
