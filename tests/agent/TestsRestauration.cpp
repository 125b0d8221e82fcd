// Stores damaged by something outside the agent: named, never read as empty,
// and brought back from their last sound copy by `restore`; new files that a
// killed command left behind go with the next command.
#include "AgentDeTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

class TestsRestauration : public AgentDeTest {
protected:
    void SetUp() override {
        AgentDeTest::SetUp();
        PrepareThunderbird();
    }

    // A completed add, with the language kept: every store written at least once.
    void Ajoute() const {
        // The add below is expected to complete with code 0; its output is printed if it does not.
        ActiveConnecteurDansProfils(true);
        const Execution ajout =
            Agent({"add", "thunderbird", "--non-interactif", "--langue", "fr", "--garder"});
        ASSERT_EQ(ajout.code, 0) << ajout.sortie.toStdString() << ajout.erreurs.toStdString();
    }

    QByteArray Octets(const QString& relatif) const {
        QFile f(Racine() + relatif);
        // A missing file reads as "(absent)", so it never compares equal to an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
    }

    void Ecris(const QString& relatif, const QByteArray& octets) const {
        QFile f(Racine() + relatif);
        // Truncate makes the damaged bytes the whole file, not a prefix over the old content.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
    }

    // The machine's files but the journal, which every command extends, the
    // settings where it notes where its lines begin, and the empty lock files
    // that any reader of a store may leave.
    QMap<QString, QByteArray> Contenus() const {
        QMap<QString, QByteArray> fichiers = Instantane();
        // These three files change on every command, so comparing them would make two identical
        // runs differ.
        for (const char* journal : {"/agent/journal.txt", "/agent/reglages.ini", "/copies/agent/reglages.ini"})
            fichiers.remove(journal);
        for (const QString& nom : fichiers.keys()) {
            // Only empty lock files are dropped; a lock file with content still takes part in the
            // comparison.
            if ((nom.endsWith(".lock") || nom.endsWith(".verrou")) && fichiers[nom].isEmpty())
                fichiers.remove(nom);
        }
        return fichiers;
    }

    static constexpr const char* kConseil =
        "Une copie saine en est gardée : « vireline-agent restore » la remet.\n";
};

TEST_F(TestsRestauration, UnStockageAbimeEstRefuseNommeEtRemisDepuisSaCopie) {
    struct Cas {
        const char* fichier;
        QByteArray abime;
        const char* defaut;
    };
    // Each case is restored before the next, so the two damages of the same JSON file are checked
    // one at a time on a sound store.
    const Cas cas[] = {
        {"/registre/HKLM.reg", "",
         "ligne 1 : fichier vide, sans l’en-tête « Windows Registry Editor Version 5.00 »"},
        {"/registre/HKCU.reg", "\xFF\xFE",
         "ligne 1 : en-tête « Windows Registry Editor Version 5.00 » attendu"},
        {"/agent/pseudoprefs.json", "", "fichier vide, le document est perdu"},
        {"/agent/pseudoprefs.json", "{\n  \"zarozezs.Thunder", "JSON invalide à l’octet 22"},
        {"/agent/reglages.ini", "", "fichier vide, les réglages sont perdus"},
    };
    Ajoute();
    const Execution avant = Agent({"list"});
    ASSERT_EQ(avant.code, 0);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        const QByteArray sain = Octets(c.fichier);
        // The copy must match the sound file before the damage, or restore would bring back
        // something else.
        ASSERT_EQ(Octets(QString("/copies") + c.fichier), sain) << "the copy follows every write";
        Ecris(c.fichier, c.abime);

        const Execution refusee = Agent({"list"});
        // Code 2 for a refused machine; the message names the damaged file's full path and ends
        // with the advice to restore.
        EXPECT_EQ(refusee.code, 2);
        EXPECT_TRUE(refusee.erreurs.contains(Racine() + c.fichier)) << refusee.erreurs.toStdString();
        EXPECT_TRUE(refusee.erreurs.endsWith(QString(" ; la machine est laissée telle quelle\n") + kConseil))
            << refusee.erreurs.toStdString();
        EXPECT_EQ(Octets(c.fichier), c.abime) << "a refused machine is left as it is";

        const Execution restauration = Agent({"restore"});
        EXPECT_EQ(restauration.code, 0) << restauration.erreurs.toStdString();
        EXPECT_EQ(restauration.sortie, "Restauré : " + Racine() + c.fichier + " (" +
                                           QString::fromUtf8(c.defaut) + ") ; remis depuis sa copie " +
                                           Racine() + "/copies" + c.fichier + "\n");
        EXPECT_EQ(Octets(c.fichier), sain);
        const Execution apres = Agent({"list"});
        EXPECT_EQ(apres.code, 0) << apres.erreurs.toStdString();
        // Once restored, list prints exactly what it printed before the damage.
        EXPECT_EQ(apres.sortie, avant.sortie);
    }
    // Each restoration is also written to the journal, with the same defect text as on the screen.
    const std::vector<QString> lignes = LignesJournal();
    EXPECT_NE(std::find(lignes.begin(), lignes.end(),
                        "Restauré depuis sa copie : " + Racine() +
                            "/agent/pseudoprefs.json (fichier vide, le document est perdu)"),
              lignes.end());
}

TEST_F(TestsRestauration, RestoreDitCeQuIlNePeutPasRemettreEtNeTouchePasAUneMachineSaine) {
    // Restore on a fresh machine must leave every file except the excluded ones byte for byte as
    // it found them.
    const QMap<QString, QByteArray> neuve = Contenus();
    const Execution saine = Agent({"restore"});
    EXPECT_EQ(saine.code, 0);
    EXPECT_EQ(saine.sortie, "Tous les fichiers de la machine sont sains ; rien n’est remis.\n");
    EXPECT_EQ(Contenus(), neuve);

    // Never written by the agent: no copy to put back.
    ASSERT_TRUE(QDir().mkpath(Racine() + "/agent"));
    Ecris("/agent/pseudoprefs.json", "");
    const Execution refusee = Agent({"list"});
    EXPECT_EQ(refusee.code, 2);
    // No copy exists, so the advice to run restore is left out.
    EXPECT_FALSE(refusee.erreurs.contains(kConseil));
    const Execution irreparable = Agent({"restore"});
    // Code 1 when a store cannot be put back; the empty file stays as it was.
    EXPECT_EQ(irreparable.code, 1);
    EXPECT_EQ(irreparable.sortie,
              "Irréparable : " + Racine() +
                  "/agent/pseudoprefs.json (fichier vide, le document est perdu) ; sa copie "
                  "de secours " +
                  Racine() + "/copies/agent/pseudoprefs.json : absent\n");
    EXPECT_EQ(Octets("/agent/pseudoprefs.json"), QByteArray());
}

TEST_F(TestsRestauration, LesFichiersNeufsDUnProcessusFiniSontEnlevesParLaCommandeSuivante) {
    Ajoute();
    // A process that has ended: its pid names no process any more.
    QProcess fini;
    // "true" exits at once; after waitForFinished its pid no longer names a running process.
    fini.start("true", QStringList());
    ASSERT_TRUE(fini.waitForStarted());
    const qint64 mort = fini.processId();
    ASSERT_TRUE(fini.waitForFinished());
    // Leftover names are the store path, ".", the pid, "-", a number, then ".nouveau"; one lies in
    // the copies tree, so that tree is cleaned too.
    const QString abandonnes[] = {
        QString("/agent/pseudoprefs.json.%1-1.nouveau").arg(mort),
        QString("/registre/HKCU.reg.%1-7.nouveau").arg(mort),
        QString("/copies/registre/HKLM.reg.%1-2.nouveau").arg(mort),
    };
    // Still being written by a living process: its rename will take it.
    const QString vivant =
        QString("/agent/pseudoprefs.json.%1-1.nouveau").arg(QCoreApplication::applicationPid());
    for (const QString& fichier : abandonnes)
        Ecris(fichier, "{\"a\": tr");
    Ecris(vivant, "{}");

    const Execution liste = Agent({"list"});
    EXPECT_EQ(liste.code, 0) << liste.erreurs.toStdString();
    for (const QString& fichier : abandonnes) {
        EXPECT_FALSE(QFile::exists(Racine() + fichier)) << fichier.toStdString();
        EXPECT_TRUE(
            liste.erreurs.contains("Fichier temporaire abandonné enlevé : " + Racine() + fichier + "\n"))
            << liste.erreurs.toStdString();
    }
    EXPECT_TRUE(QFile::exists(Racine() + vivant));
}

} // namespace
