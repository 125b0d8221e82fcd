#include "Machine.h"
#include "MachineDeTest.h"

#include <QFileInfo>

namespace {

class TestsMachine : public MachineDeTest {};

TEST_F(TestsMachine, UnCheminTrouveLeFichierQuelleQueSoitSaCasse) {
    EcrisFichier("c:\\program files\\Mozilla Thunderbird\\thunderbird.exe", "MZ");
    const QString hote = Machine::CheminHote("C:\\Program Files\\Mozilla Thunderbird\\THUNDERBIRD.EXE");
    EXPECT_EQ(hote, Racine() + "/C/program files/Mozilla Thunderbird/thunderbird.exe");
    EXPECT_TRUE(QFileInfo(hote).isFile());
}

TEST_F(TestsMachine, UnNomNouveauGardeLaCasseDonnee) {
    CreeDossier("C:\\Users");
    EXPECT_EQ(Machine::CheminHote("C:\\USERS\\Nouveau\\Fichier.TXT"),
              Racine() + "/C/Users/Nouveau/Fichier.TXT");
}

TEST_F(TestsMachine, LesCheminsRestentDansLeurLecteur) {
    struct Cas {
        const char* chemin;
        const char* attendu; // relative to the machine folder; nullptr: no host path
    };
    const Cas cas[] = {
        {"C:\\a\\..\\..\\..\\x", "C/x"},
        {"C:\\..\\..\\etc\\passwd", "C/etc/passwd"},
        {"D:/a/./b", "D/a/b"},
        {"C:", "C"},
        {"c:\\a\\\\b\\", "C/a/b"},
        {"\\\\serveur\\partage\\x", nullptr},
        {"a\\b", nullptr},
        {"", nullptr},
        {"1:\\a", nullptr},
        {"C:\\a:flux", nullptr},
        {"C:\\a\\b?c", nullptr},
        // Every character that NTFS refuses in a name, and no drive beyond A to Z.
        {"C:\\a\\b*c", nullptr},
        {"C:\\a\\b\"c", nullptr},
        {"C:\\a\\<b", nullptr},
        {"C:\\a\\b>", nullptr},
        {"C:\\a\\b|c", nullptr},
        {"C:\\a\\b\tc", nullptr},
        {"É:\\a", nullptr},
    };
    for (const Cas& c : cas) {
        const QString attendu = c.attendu ? Racine() + "/" + c.attendu : QString();
        EXPECT_EQ(Machine::CheminHote(QString::fromUtf8(c.chemin)), attendu) << c.chemin;
    }
}

TEST_F(TestsMachine, SansMachineAucunCheminNExiste) {
    Machine::Choisis(QString());
    EXPECT_TRUE(Machine::CheminHote("C:\\Windows").isEmpty());
    EXPECT_TRUE(Machine::DossierAgent().isEmpty());
}

} // namespace
