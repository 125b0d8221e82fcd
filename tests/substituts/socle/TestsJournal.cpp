/*
 * Tests the journal written by PreteBoiteNoire().EcritLigne and read back by Journal::LisEntrees
 * and LignesJournal, inside the per-test machine folder from MachineDeTest. The tests check the
 * on-disk line format and that no machine means no file. They check that a journal path which is a
 * link or a FIFO, or whose folder is a link, is refused with a single stderr message. They also
 * check that each line follows the file name rather than the open file, and that a reader of a
 * very long journal gets only its tail.
 */
#include "EntreesHostiles.h"
#include "JournalAbs.h"
#include "Machine.h"
#include "MachineDeTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

namespace {

class TestsJournal : public MachineDeTest {};

TEST_F(TestsJournal, UneLigneParAppelRelueTelleQuelle) {
    // The second argument chooses the prefix. True gives a timestamp, a space, then [pid] and a
    // tab; false gives only [pid] and a tab, as the checks on lignes[0] and lignes[1] show.
    PreteBoiteNoire().EcritLigne(
        "ImplIntegrationLogiciel::Initialise - debut < Thunderbird.Multiversions.x86 >", true, true);
    PreteBoiteNoire().EcritLigne("\tL’emplacement du logiciel : C:\\Program Files\\Mozilla Thunderbird",
                                 false, true);
    PreteBoiteNoire().EcritLigne("deux\nlignes", true, true);
    // A newline inside the text is stored as the two characters backslash and n, so each call
    // stays one line in the file.
    const std::vector<QString> attendu = {
        "ImplIntegrationLogiciel::Initialise - debut < Thunderbird.Multiversions.x86 >",
        "\tL’emplacement du logiciel : C:\\Program Files\\Mozilla Thunderbird",
        "deux\\nlignes",
    };
    EXPECT_EQ(LignesJournal(), attendu);

    QFile f(Journal::Fichier());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is split on raw newlines; exactly three lines show that no line was broken in two.
    const QStringList lignes = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 3);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[" + pid + "\\]\tImpl")
            .match(lignes[0])
            .hasMatch())
        << lignes[0].toStdString();
    EXPECT_TRUE(lignes[1].startsWith("[" + pid + "]\t\tL’emplacement")) << lignes[1].toStdString();
}

TEST_F(TestsJournal, SansMachineRienNEstEcrit) {
    // An empty machine choice leaves the journal without a file name, so the line is dropped and
    // nothing can be read back.
    Machine::Choisis(QString());
    PreteBoiteNoire().EcritLigne("perdue", true, true);
    EXPECT_TRUE(Journal::Fichier().isEmpty());
    EXPECT_TRUE(Journal::LisEntrees().empty());
}

// A journal that is a link, or a FIFO, is never opened: its lines are lost,
// stderr says so once, and nothing outside the machine changes.
TEST_F(TestsJournal, UnJournalQuiNEstPasUnFichierOrdinaireNEstPasOuvert) {
    const Sentinelle dehors;
    const auto avant = dehors.Contenu();
    struct Cas {
        std::function<void(const QString&)> abime;
        QString raison;
    };
    const Cas cas[] = {
        {[&](const QString& journal) { EntreesHostiles::CreeLien(dehors.Chemin() + "/garde.txt", journal); },
         "c’est un lien symbolique, il n’est pas suivi"},
        {[](const QString& journal) { EntreesHostiles::CreeTube(journal); },
         "c’est un tube nommé, pas un fichier ordinaire"},
        {[&](const QString& journal) {
             EntreesHostiles::CreeLien(dehors.Chemin(), QFileInfo(journal).path());
         },
         "son dossier " + Racine() + "/cas3/agent est un lien symbolique, il n’est pas suivi"},
    };
    int numero = 0;
    for (const Cas& c : cas) {
        // Each case gets its own machine folder, cas1, cas2 or cas3, because numero is incremented
        // before use; the third reason quotes that folder's agent subfolder.
        Machine::Choisis(Racine() + "/cas" + QString::number(++numero));
        const QString journal = Journal::Fichier();
        c.abime(journal);
        // Snapshot of the damaged entry, so the check after the writes shows that it was neither
        // replaced nor written through.
        const QByteArray entree = EntreesHostiles::Decrit(journal);
        ::testing::internal::CaptureStderr();
        PreteBoiteNoire().EcritLigne("première", true, true);
        PreteBoiteNoire().EcritLigne("seconde", true, true);
        // Two writes give one message: the refusal is reported once per journal, and
        // VerifieFichier returns the same reason text.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Journal : " + (journal + " : " + c.raison).toStdString() +
                      " ; ses lignes ne sont pas écrites\n");
        EXPECT_EQ(Journal::VerifieFichier(), journal + " : " + c.raison);
        EXPECT_TRUE(Journal::LisEntrees().empty());
        EXPECT_EQ(EntreesHostiles::Decrit(journal), entree);
    }
    EXPECT_EQ(dehors.Contenu(), avant);
}

// The journal stays open between lines, yet each line goes to the file that
// bears its name: one moved away keeps its lines, one put in its place gets
// the next, and a folder turned into a link is refused as at the first line.
TEST_F(TestsJournal, ChaqueLigneVaAuFichierQuiPorteLeNomDuJournal) {
    const Sentinelle dehors;
    const auto avant = dehors.Contenu();
    const QString journal = Journal::Fichier();
    PreteBoiteNoire().EcritLigne("avant", false, true);
    // The file is moved while the journal is open. The next line lands in a new file under the old
    // name, not in the moved one.
    ASSERT_TRUE(QFile::rename(journal, journal + ".archive"));
    PreteBoiteNoire().EcritLigne("après", false, true);
    EXPECT_EQ(LignesJournal(), std::vector<QString>{"après"});
    ASSERT_TRUE(QFile::rename(QFileInfo(journal).path(), Racine() + "/ailleurs"));
    // The agent folder itself is moved away and replaced by a link to the sentinel. The next line
    // is refused and the sentinel keeps its content.
    EntreesHostiles::CreeLien(dehors.Chemin(), QFileInfo(journal).path());
    ::testing::internal::CaptureStderr();
    PreteBoiteNoire().EcritLigne("refusée", false, true);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("est un lien symbolique"), std::string::npos);
    EXPECT_EQ(dehors.Contenu(), avant);
    QFile archive(Racine() + "/ailleurs/journal.txt.archive");
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    // The archive moved with its folder and still ends with the line written before the rename.
    EXPECT_TRUE(archive.readAll().endsWith("\tavant\n"));
}

// The journal only grows: a reader gets its last 16 MiB, whole lines, and how
// much was left out.
TEST_F(TestsJournal, DUnTresLongJournalSeulesLesDernieresLignesSontLues) {
    constexpr qint64 kLigne = 20;
    // Each line is 20 bytes: [1], a tab, ligne, a space, nine digits and a newline. 17 MiB / 20
    // gives 891289 lines, or 17825780 bytes.
    constexpr qint64 kLignes = 17 * 1024 * 1024 / kLigne;
    QByteArray texte;
    texte.reserve(static_cast<int>(kLignes * kLigne));
    for (qint64 i = 0; i < kLignes; ++i)
        texte += QStringLiteral("[1]\tligne %1\n").arg(i, 9, 10, QLatin1Char('0')).toUtf8();
    ASSERT_EQ(texte.size(), kLignes * kLigne);
    QDir().mkpath(Machine::DossierAgent());
    QFile f(Journal::Fichier());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte);
    f.close();

    qint64 omis = -1;
    const std::vector<Journal::Entree> entrees = Journal::LisEntrees(0, &omis);
    // The cut starts at the first whole line inside the last 16 MiB: (17825780 - 16777216 + 19) /
    // 20 = 52429. That means 1048580 bytes are reported as omitted and 838860 entries are read,
    // the first being ligne 000052429.
    const qint64 premiere = (texte.size() - 16 * 1024 * 1024 + kLigne - 1) / kLigne;
    EXPECT_EQ(omis, premiere * kLigne);
    ASSERT_EQ(static_cast<qint64>(entrees.size()), kLignes - premiere);
    EXPECT_EQ(entrees.front().texte, QStringLiteral("ligne %1").arg(premiere, 9, 10, QLatin1Char('0')));
    EXPECT_EQ(entrees.back().texte, QStringLiteral("ligne %1").arg(kLignes - 1, 9, 10, QLatin1Char('0')));

    // From a point inside the last 16 MiB, nothing is left out.
    const std::vector<Journal::Entree> fin = Journal::LisEntrees(texte.size() - 2 * kLigne, &omis);
    EXPECT_EQ(omis, 0);
    // An offset of the size minus 2 × 20 yields exactly the last two lines.
    EXPECT_EQ(fin.size(), 2u);
}

} // namespace
