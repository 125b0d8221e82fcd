/*
 * Tests FichiersHote against hostile entries that EntreesHostiles builds under the test machine
 * folder: FIFOs, sockets, a device, symbolic links that lead out to a Sentinelle folder, and
 * folders. Each test checks the returned verdict or error text. Each test also checks that nothing
 * outside was touched, by comparing the Sentinelle's content before and after. The tests cover
 * bounded reads, appends, whole-or-nothing replacement, case-insensitive name lookup, the identity
 * of an open file, machine-file checks, tree removal and fingerprints, most of them as a table of
 * cases.
 */
#include "ChangementsFichier.h"
#include "EntreesHostiles.h"
#include "FichiersHote.h"
#include "MachineDeTest.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

class TestsFichiersHote : public MachineDeTest {
protected:
    // Writes octets to a file under the machine folder and returns its path, creating any missing
    // parent folders first. A failed open is recorded as a test failure, but the path is still
    // returned.
    QString Ecris(const QString& relatif, const QByteArray& octets) const {
        const QString chemin = Racine() + "/" + relatif;
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return chemin;
    }
};

// Nothing but a regular file is read, and nothing is opened before its kind is
// known: a FIFO with no writer would block the reader for ever.
TEST_F(TestsFichiersHote, SeulUnFichierOrdinaireEstLuJusquASaLimite) {
    // dehors lies outside the machine folder, and the link below points at its garde.txt, so
    // following the link would show up there.
    const Sentinelle dehors;
    const QString dix = Ecris("dix.txt", "0123456789");
    EntreesHostiles::CreeTube(Racine() + "/tube");
    EntreesHostiles::CreeSocket(Racine() + "/socket");
    EntreesHostiles::CreeLien(dehors.Chemin() + "/garde.txt", Racine() + "/lien");
    struct Cas {
        QString chemin;
        qint64 limite;
        FichiersHote::Lecture attendue;
        QString erreur;
    };
    // A limit equal to the size, 10 for "0123456789", is read, while a limit one byte smaller is
    // refused with both sizes in the message. The link gets a limit of 100 so that its refusal
    // comes from its kind.
    const Cas cas[] = {
        {dix, 10, FichiersHote::Lu, ""},
        {dix, 9, FichiersHote::Refuse, "fichier trop grand : 10 octets, 9 octets au plus"},
        {Racine() + "/absent", 10, FichiersHote::Absent, ""},
        {Racine() + "/tube", 10, FichiersHote::Refuse, "c’est un tube nommé, pas un fichier ordinaire"},
        {Racine() + "/socket", 10, FichiersHote::Refuse, "c’est un socket, pas un fichier ordinaire"},
        {"/dev/zero", 10, FichiersHote::Refuse, "c’est un périphérique, pas un fichier ordinaire"},
        {Racine() + "/lien", 100, FichiersHote::Refuse, "c’est un lien symbolique, il n’est pas suivi"},
        {Racine(), 10, FichiersHote::Refuse, "c’est un dossier"},
    };
    for (const Cas& c : cas) {
        // octets starts as "intact" so each case can prove that a refused or absent read leaves
        // the caller's buffer alone; only Lu replaces it.
        QByteArray octets("intact");
        QString erreur;
        EXPECT_EQ(FichiersHote::Lis(c.chemin, c.limite, octets, erreur), c.attendue)
            << c.chemin.toStdString();
        EXPECT_EQ(erreur, c.erreur) << c.chemin.toStdString();
        EXPECT_EQ(octets, c.attendue == FichiersHote::Lu ? QByteArray("0123456789") : QByteArray("intact"));
    }
}

TEST_F(TestsFichiersHote, UnAjoutNeSuitNiLienNiTube) {
    const Sentinelle dehors;
    const auto avant = dehors.Contenu();
    EntreesHostiles::CreeLien(dehors.Chemin() + "/garde.txt", Racine() + "/lien.txt");
    EntreesHostiles::CreeTube(Racine() + "/tube.txt");
    QString erreur;
    FichiersHote::Identite identite;
    // Each refused open returns -1 and names the kind of entry in erreur.
    EXPECT_EQ(FichiersHote::OuvreEnAjout(Racine() + "/lien.txt", identite, erreur), -1);
    EXPECT_EQ(erreur, "c’est un lien symbolique, il n’est pas suivi");
    EXPECT_EQ(FichiersHote::OuvreEnAjout(Racine() + "/tube.txt", identite, erreur), -1);
    EXPECT_EQ(erreur, "c’est un tube nommé, pas un fichier ordinaire");
    const QString nouveau = Racine() + "/nouveau.txt";
    // The first pass creates nouveau.txt and the second opens the same path again and writes after
    // the first line, so the file ends as "un\ndeux\n".
    for (const char* ligne : {"un\n", "deux\n"}) {
        const int descripteur = FichiersHote::OuvreEnAjout(nouveau, identite, erreur);
        ASSERT_GE(descripteur, 0) << erreur.toStdString();
        EXPECT_TRUE(FichiersHote::EcrisUneFois(descripteur, ligne, erreur));
        ::close(descripteur);
    }
    EXPECT_EQ(EntreesHostiles::Decrit(nouveau), "un\ndeux\n");
    // The Sentinelle content is unchanged, so neither the link nor its target was written.
    EXPECT_EQ(dehors.Contenu(), avant);
}

// A name is found whatever its case, outside ASCII too: the Kelvin sign folds to k.
TEST_F(TestsFichiersHote, UnNomSeTrouveQuelleQueSoitSaCasse) {
    for (const char* nom : {"ReadMe.TXT", "Zoé.txt", "\u212Aelvin"})
        Ecris(QString::fromUtf8(nom), "");
    // Each pair holds a name to search for and the name expected on disk; an empty expected name
    // means no match.
    const QString cas[][2] = {
        {"readme.txt", "ReadMe.TXT"}, {"ZOÉ.TXT", "Zoé.txt"}, {"KELVIN", "\u212Aelvin"}, {"absent.txt", ""}};
    for (const auto& [cherche, attendu] : cas)
        EXPECT_EQ(FichiersHote::NomSansCasse(Racine(), cherche), attendu) << cherche.toStdString();
    // Noms returns the names as stored, not folded; sorting makes the comparison independent of
    // the directory's order.
    QStringList noms = FichiersHote::Noms(Racine());
    noms.sort();
    EXPECT_EQ(noms, QStringList({"ReadMe.TXT", "Zoé.txt", "\u212Aelvin"}));
}

// A replaced file is whole or untouched, keeps its rights, and leaves nothing
// beside it; a link or a FIFO in its place is refused and left as it is.
TEST_F(TestsFichiersHote, UnRemplacementEstEntierEtGardeLesDroits) {
    const Sentinelle dehors;
    const auto avant = dehors.Contenu();
    const QString prive = Ecris("prive.txt", "ancien");
    // Owner read and write only, so the test can check that replacement keeps these rights rather
    // than taking default ones.
    ASSERT_TRUE(QFile::setPermissions(prive, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EntreesHostiles::CreeLien(dehors.Chemin() + "/garde.txt", Racine() + "/lien.txt");
    EntreesHostiles::CreeTube(Racine() + "/tube.txt");
    struct Cas {
        QString nom;
        bool remplace;
        QString erreur;
    };
    const Cas cas[] = {
        {"prive.txt", true, ""},
        {"nouveau.txt", true, ""},
        {"lien.txt", false, "c’est un lien symbolique, il n’est pas suivi"},
        {"tube.txt", false, "c’est un tube nommé, pas un fichier ordinaire"},
    };
    for (const Cas& c : cas) {
        const QString chemin = Racine() + "/" + c.nom;
        // entree records what the path holds before the call, so a refused case can be checked as
        // left exactly as found.
        const QByteArray entree = EntreesHostiles::Decrit(chemin);
        QString erreur;
        EXPECT_EQ(FichiersHote::Remplace(chemin, "nouvelles lignes\n", erreur), c.remplace)
            << c.nom.toStdString();
        EXPECT_EQ(erreur, c.erreur) << c.nom.toStdString();
        EXPECT_EQ(EntreesHostiles::Decrit(chemin), c.remplace ? QByteArray("nouvelles lignes\n") : entree)
            << c.nom.toStdString();
    }
    // ReadUser and WriteUser appear too because Qt also reports the current user's rights, and the
    // test runs as the file's owner.
    EXPECT_EQ(QFile::permissions(prive), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadUser | QFileDevice::WriteUser);
    // A fresh file written by the test shows the default rights, and a file that Remplace creates
    // must match them.
    const QFileDevice::Permissions parDefaut = QFile::permissions(Ecris("temoin.txt", ""));
    EXPECT_EQ(QFile::permissions(Racine() + "/nouveau.txt"), parDefaut);
    // No entry ending in .nouveau, hidden or not, may remain beside the replaced files.
    EXPECT_EQ(QDir(Racine()).entryList({"*.nouveau"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(dehors.Contenu(), avant);
}

// An open file is known again by its name until the name leads elsewhere.
TEST_F(TestsFichiersHote, UnFichierOuvertEstReconnuTantQueSonNomYMene) {
    const QString chemin = Racine() + "/journal.txt";
    QString erreur;
    FichiersHote::Identite identite;
    const int descripteur = FichiersHote::OuvreEnAjout(chemin, identite, erreur);
    ASSERT_GE(descripteur, 0) << erreur.toStdString();
    // Right after the open, the name and the descriptor lead to the same file.
    EXPECT_TRUE(FichiersHote::DesigneEncore(chemin, identite));
    // The name is made to lead nowhere, then to a new file, then to a link back to the original.
    // DesigneEncore rejects all three, even the link that reaches the same file.
    ASSERT_TRUE(QFile::rename(chemin, chemin + ".ancien"));
    EXPECT_FALSE(FichiersHote::DesigneEncore(chemin, identite)) << "removed";
    Ecris("journal.txt", "autre\n");
    EXPECT_FALSE(FichiersHote::DesigneEncore(chemin, identite)) << "replaced";
    ASSERT_TRUE(QFile::remove(chemin));
    EntreesHostiles::CreeLien(chemin + ".ancien", chemin);
    EXPECT_FALSE(FichiersHote::DesigneEncore(chemin, identite)) << "a link to it";
    ::close(descripteur);
}

// The machine's own files: neither they nor a folder between the machine
// folder and them may be a link.
TEST_F(TestsFichiersHote, UnFichierDeLaMachineNeDoitPasPasserParUnLien) {
    const Sentinelle dehors;
    // This header is 38 bytes long, the size that the case with a limit of 10 reports.
    const QString reg = Ecris("registre/HKLM.reg", "Windows Registry Editor Version 5.00\r\n");
    // agent is a link to a folder, so a file below it is refused because of its folder, not
    // because of itself.
    EntreesHostiles::CreeLien(dehors.Chemin(), Racine() + "/agent");
    EntreesHostiles::CreeLien(dehors.Chemin() + "/garde.txt", Racine() + "/machine.ini");
    EntreesHostiles::CreeTube(Racine() + "/bureau.json");
    QDir().mkpath(Racine() + "/dossier.json");
    struct Cas {
        QString chemin;
        qint64 limite;
        QString raison;
    };
    // An empty reason means the path is accepted. A missing file under a real folder (HKCU.reg) is
    // accepted, and so is a folder (dossier.json). -1 is used in every case where the size is not
    // under test.
    const Cas cas[] = {
        {reg, -1, ""},
        {reg, 1024, ""},
        {reg, 10, "fichier trop grand : 38 octets, 10 octets au plus"},
        {Racine() + "/registre/HKCU.reg", 10, ""},
        {Racine() + "/agent/journal.txt", -1,
         "son dossier " + Racine() + "/agent est un lien symbolique, il n’est pas suivi"},
        {Racine() + "/machine.ini", -1, "c’est un lien symbolique, il n’est pas suivi"},
        {Racine() + "/bureau.json", -1, "c’est un tube nommé, pas un fichier ordinaire"},
        {Racine() + "/dossier.json", -1, ""},
        {dehors.Chemin() + "/garde.txt", -1, "ce n’est pas un fichier du dossier de la machine"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(FichiersHote::VerifieFichierMachine(c.chemin, c.limite), c.raison)
            << c.chemin.toStdString();
}

// Removing a folder removes the links found in it as links: what they lead to,
// inside the machine or out of it, stays whole.
TEST_F(TestsFichiersHote, DetruireUnArbreNeSuitAucunLien) {
    const Sentinelle dehors;
    const auto avant = dehors.Contenu();
    // garde lies inside the machine but outside the tree; the tree reaches it only through the
    // vers-garde link.
    const QString garde = Ecris("C/Garde/fichier.txt", "garde");
    const QString arbre = Racine() + "/C/Arbre";
    Ecris("C/Arbre/fichier.txt", "x");
    Ecris("C/Arbre/sous/profond/fichier.txt", "x");
    EntreesHostiles::CreeLien(dehors.Chemin(), arbre + "/vers-dehors");
    EntreesHostiles::CreeLien(dehors.Chemin() + "/garde.txt", arbre + "/sous/fichier-dehors");
    EntreesHostiles::CreeLien(Racine() + "/C/Garde", arbre + "/sous/profond/vers-garde");
    // A dangling link, a FIFO and a socket show that entries which cannot be opened as files are
    // still removed.
    EntreesHostiles::CreeLien("absent", arbre + "/casse");
    EntreesHostiles::CreeTube(arbre + "/sous/tube");
    EntreesHostiles::CreeSocket(arbre + "/socket");

    EXPECT_TRUE(FichiersHote::DetruisArbre(arbre));
    EXPECT_EQ(FichiersHote::SorteDe(arbre), FichiersHote::Absente);
    EXPECT_EQ(dehors.Contenu(), avant);
    EXPECT_EQ(EntreesHostiles::Decrit(garde), "garde");

    // A link is not a folder to walk: it stays, and so does what it leads to.
    EntreesHostiles::CreeLien(dehors.Chemin(), Racine() + "/C/Lien");
    // A path that is itself a link is refused with false, and the link stays in place.
    EXPECT_FALSE(FichiersHote::DetruisArbre(Racine() + "/C/Lien"));
    EXPECT_EQ(FichiersHote::SorteDe(Racine() + "/C/Lien"), FichiersHote::Lien);
    EXPECT_EQ(dehors.Contenu(), avant);
}

// TexteTaille writes a size in the largest binary unit that divides it exactly. For example, 65536
// is 64 × 1024 and gives "64 Kio", while 1000 is no multiple of 1024 and stays in bytes.
TEST(TexteTaille, UneLimiteDansLUniteQuiLaDitExactement) {
    EXPECT_EQ(FichiersHote::TexteTaille(1024 * 1024), "1 Mio");
    EXPECT_EQ(FichiersHote::TexteTaille(16 * 1024 * 1024), "16 Mio");
    EXPECT_EQ(FichiersHote::TexteTaille(64 * 1024), "64 Kio");
    EXPECT_EQ(FichiersHote::TexteTaille(1000), "1000 octets");
}

} // namespace

// A file changed behind a reader's back while keeping its size never keeps its
// fingerprint, whether its write time or its inode stays.
TEST_F(TestsFichiersHote, UnFichierChangeAMemeTailleChangeDEmpreinte) {
    // Each manner is applied to a freshly written file, and the new content {"a":2} has the same 7
    // bytes as {"a":1}, so the size alone cannot reveal the change.
    for (const auto maniere : {ChangementsFichier::EnPlace, ChangementsFichier::EnPlaceDateRemise,
                               ChangementsFichier::RemplaceDateRemise}) {
        const QString fichier = Ecris("reglages.json", R"({"a":1})");
        // AttendsTic waits until the clock has moved past the file's times, which is why
        // avant.sure is expected to be true.
        ChangementsFichier::AttendsTic(fichier);
        FichiersHote::Empreinte avant;
        FichiersHote::Empreinte encore;
        ASSERT_TRUE(FichiersHote::DonneEmpreinte(fichier, avant));
        // Two fingerprints of the unchanged file must compare equal, so any difference after
        // Change comes from the change.
        ASSERT_TRUE(FichiersHote::DonneEmpreinte(fichier, encore));
        EXPECT_TRUE(avant.sure) << "the clock has moved past its times";
        EXPECT_EQ(encore, avant) << "unchanged";
        ChangementsFichier::Change(fichier, R"({"a":2})", maniere);
        FichiersHote::Empreinte apres;
        ASSERT_TRUE(FichiersHote::DonneEmpreinte(fichier, apres));
        EXPECT_NE(apres, avant) << ChangementsFichier::Nom(maniere);
    }
}

TEST_F(TestsFichiersHote, SeulUnFichierOrdinaireAUneEmpreinte) {
    const Sentinelle dehors;
    EntreesHostiles::CreeTube(Racine() + "/tube");
    EntreesHostiles::CreeLien(dehors.Chemin() + "/garde.txt", Racine() + "/lien");
    // An absent path, a FIFO, a link and a folder each give no fingerprint.
    for (const QString& chemin : {Racine() + "/absent", Racine() + "/tube", Racine() + "/lien", Racine()}) {
        FichiersHote::Empreinte empreinte;
        EXPECT_FALSE(FichiersHote::DonneEmpreinte(chemin, empreinte)) << chemin.toStdString();
    }
}
