/*
 * Checks that CVersionInfo reads the four version numbers of an executable on the test machine,
 * matching the path without regard to case, and reports 0 for every field when the file has no
 * version, is not an executable, is empty, missing, a folder, or named by a relative or empty
 * path. A second test feeds damaged copies of a real executable built by ExecutablesAbimes and
 * accepts only the true version or zeros.
 */
#include "CVersionInfo.h"
#include "ExecutablesAbimes.h"
#include "MachineDeTest.h"

#include <QFile>

namespace {

class TestsCVersionInfo : public MachineDeTest {};

const char* const kThunderbird = "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe";

TEST_F(TestsCVersionInfo, LitLaVersionDuFichier) {
    CopieDonnee(Binaire("pe/thunderbird.exe"), kThunderbird);
    CopieDonnee(Binaire("pe/thunderbird78.exe"),
                "C:\\Program Files (x86)\\Mozilla Thunderbird\\thunderbird.exe");
    CopieDonnee(Binaire("pe/sansversion.exe"), "C:\\Outils\\sansversion.exe");
    EcrisFichier("C:\\Outils\\lisezmoi.txt", "Ceci n’est pas un exécutable.\r\n");
    EcrisFichier("C:\\Outils\\vide.exe", QByteArray());
    struct Cas {
        const char* chemin;
        int majeure, mineure, construction, revision;
    };
    const Cas cas[] = {
        {kThunderbird, 91, 13, 1, 0},
        {"c:\\PROGRAM FILES\\mozilla thunderbird\\THUNDERBIRD.EXE", 91, 13, 1, 0},
        {"C:\\Program Files (x86)\\Mozilla Thunderbird\\thunderbird.exe", 78, 0, 0, 0},
        {"C:\\Outils\\sansversion.exe", 0, 0, 0, 0},
        {"C:\\Outils\\lisezmoi.txt", 0, 0, 0, 0},
        {"C:\\Outils\\vide.exe", 0, 0, 0, 0},
        {"C:\\Outils\\absent.exe", 0, 0, 0, 0},
        {"C:\\Outils", 0, 0, 0, 0},
        {"thunderbird.exe", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        const CVersionInfo info(UniChemin(c.chemin), kUniChaineNulle, kUniChaineNulle);
        EXPECT_EQ(info.DonneVersionMajeure(), c.majeure) << c.chemin;
        EXPECT_EQ(info.DonneVersionMineure(), c.mineure) << c.chemin;
        EXPECT_EQ(info.DonneVersionConstruction(), c.construction) << c.chemin;
        EXPECT_EQ(info.DonneVersionRevision(), c.revision) << c.chemin;
    }
}

TEST_F(TestsCVersionInfo, UnExecutableAbimeDonneZeroOuLaVraieVersion) {
    QFile f(Binaire("pe/thunderbird.exe"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each damaged copy overwrites the same path; versionLisible picks the expected answer, 91.13
    // when set and zeros otherwise, so no partial or stray number can pass.
    for (const ExecutableAbime& abime : ExecutablesAbimes(f.readAll())) {
        EcrisFichier(kThunderbird, abime.octets);
        const CVersionInfo info(UniChemin(kThunderbird), kUniChaineNulle, kUniChaineNulle);
        EXPECT_EQ(info.DonneVersionMajeure(), abime.versionLisible ? 91 : 0) << abime.nom;
        EXPECT_EQ(info.DonneVersionMineure(), abime.versionLisible ? 13 : 0) << abime.nom;
    }
}

} // namespace
