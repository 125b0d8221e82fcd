/*
 * Checks that the version numbers and icons read from each executable of the pe folder on the
 * Linux side match what LecteurRessources.exe reports for them under Wine. Each executable is
 * copied into the machine folder, its lines are built by LignesSubstituts, and its Z: path is
 * added to one argument list, so a single Wine run reads them all in the same order. Icon pixels
 * are compared through a checksum, which keeps each line short.
 */
#include "CVersionInfo.h"
#include "Comparaison.h"
#include "ProgrammesWine.h"
#include "RoutinesGeneralesQtGui.h"
#include "TestWine.h"

#include <QDir>
#include <QIcon>
#include <QImage>

namespace {

// FNV-1a over the pixels, 32 bits each in B, G, R, A order, rows from the top:
// the layout of a Windows DIB and of a QImage in ARGB32 on a little-endian machine.
quint32 Somme(const QImage& image) {
    // Each byte is XORed in and the sum then multiplied; only width()*4 bytes of each row are
    // hashed.
    quint32 somme = 2166136261U;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* ligne = image.constScanLine(y);
        for (int x = 0; x < image.width() * 4; ++x)
            somme = (somme ^ ligne[x]) * 16777619U;
    }
    return somme;
}

// What the stand-ins read of one executable, in the lines LecteurRessources.exe writes.
QStringList LignesSubstituts(const QString& hote, const UniChemin& chemin) {
    const CVersionInfo version(chemin, UniChaine(u"040c"), UniChaine(u"04b0"));
    const QIcon icone = RoutinesGeneralesQt::DonneIconDeApplication(chemin);
    // Only the file name is written, so the line does not depend on the folder the file lies in.
    QStringList lignes{QStringLiteral("fichier ") + QFileInfo(hote).fileName(),
                       QStringLiteral("version %1.%2.%3.%4")
                           .arg(version.DonneVersionMajeure())
                           .arg(version.DonneVersionMineure())
                           .arg(version.DonneVersionConstruction())
                           .arg(version.DonneVersionRevision()),
                       QStringLiteral("icones ") + (icone.isNull() ? "non" : "oui")};
    for (const QSize& taille : icone.availableSizes()) {
        // The conversion gives the byte layout Somme assumes whatever format the pixmap has; the
        // sum is printed as 8 hex digits, 0x1a2b as 00001a2b.
        const QImage image = icone.pixmap(taille).toImage().convertToFormat(QImage::Format_ARGB32);
        lignes << QStringLiteral("icone %1x%2 %3")
                      .arg(image.width())
                      .arg(image.height())
                      .arg(Somme(image), 8, 16, QLatin1Char('0'));
    }
    return lignes;
}

class TestsRessourcesWine : public TestWine {};

TEST_F(TestsRessourcesWine, VersionsEtIconesSontCeQueWindowsLit) {
    const QFileInfoList executables =
        QDir(Binaire(QStringLiteral("pe"))).entryInfoList({QStringLiteral("*.exe")}, QDir::Files, QDir::Name);
    // At least 16 executables must be found, so an empty or wrong folder fails instead of
    // comparing nothing.
    ASSERT_GE(executables.size(), 16);
    QStringList linux;
    QStringList arguments;
    for (const QFileInfo& executable : executables) {
        // The Linux side reads a copy under C:\Programmes in the machine folder, while Wine reads
        // the build's own file.
        const UniChemin chemin(QStringLiteral("C:\\Programmes\\") + executable.fileName());
        CopieDonnee(executable.absoluteFilePath(), chemin);
        linux << LignesSubstituts(executable.absoluteFilePath(), chemin);
        // Arguments follow the same name order as the Linux lines, so both lists line up one file
        // at a time.
        arguments << ProgrammesWine::CheminWindows(executable.absoluteFilePath());
    }
    const ProgrammesWine::Sortie windows = ProgrammesWine::LanceSousWine(
        ProgrammesWine::ProgrammeWindows(QStringLiteral("LecteurRessources")), arguments);
    ASSERT_EQ(ProgrammesWine::Echec(windows), QString());
    EXPECT_EQ(Comparaison::Ecarts(linux, Comparaison::Lignes(windows.sortie)).join(QLatin1Char('\n')),
              QString());
}

} // namespace
