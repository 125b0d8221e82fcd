/*
 * Gives each test a machine of its own: SetUp makes a temporary folder the machine and notes the
 * journal's size, and TearDown undoes both. Writes place a Windows path under the root exactly as
 * written, while reads go through Machine::CheminHote.
 */
#include "MachineDeTest.h"

#include "JournalAbs.h"
#include "Machine.h"
#include "PrefsGeneralesQt.h"
#include "Processus.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

void MachineDeTest::SetUp() {
    dossierTemporaire = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dossierTemporaire->isValid());
    Machine::Choisis(dossierTemporaire->path());
    debutJournal = Journal::Taille();
}

void MachineDeTest::TearDown() {
    // The machine is unset before its folder is deleted, so nothing is left pointing at a removed
    // folder.
    Machine::Choisis(QString());
    dossierTemporaire.reset();
}

QString MachineDeTest::Racine() const {
    return dossierTemporaire->path();
}

QString MachineDeTest::Hote(const UniChemin& chemin) const {
    return Machine::CheminHote(chemin.DonneQString());
}

QString MachineDeTest::HoteTelQuel(const UniChemin& chemin) const {
    QString q = chemin.DonneQString();
    q.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The drive letter becomes an upper-case folder and its colon is dropped; the rest keeps its
    // case. For example, "c:\A\b.txt" gives <root>/C/A/b.txt.
    return Racine() + QLatin1Char('/') + q.left(1).toUpper() + q.mid(2);
}

void MachineDeTest::EcrisFichier(const UniChemin& chemin, const QByteArray& contenu) const {
    const QString hote = HoteTelQuel(chemin);
    // A failed ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(hote).absolutePath())) << hote.toStdString();
    QFile f(hote);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << hote.toStdString();
    ASSERT_EQ(f.write(contenu), contenu.size());
}

void MachineDeTest::CreeDossier(const UniChemin& chemin) const {
    ASSERT_TRUE(QDir().mkpath(HoteTelQuel(chemin)));
}

QByteArray MachineDeTest::LisFichier(const UniChemin& chemin) const {
    QFile f(Hote(chemin));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void MachineDeTest::CopieDonnee(const QString& fichierHote, const UniChemin& chemin) const {
    QFile f(fichierHote);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichierHote.toStdString();
    EcrisFichier(chemin, f.readAll());
}

void MachineDeTest::MetsRegistre(const UniChaine& cle, const UniChaine& nom, const UniChaine& valeur,
                                 int format) const {
    const bool eleve = Processus::EstEleve();
    // The elevated state is forced only for this write and is then put back as it was.
    Processus::MetsEleve(true);
    PrefsGeneralesQt(cle, 0, 1, format).Mets(nom, valeur);
    Processus::MetsEleve(eleve);
}

std::vector<QString> MachineDeTest::LignesJournal() const {
    std::vector<QString> lignes;
    // Starting at the size noted in SetUp leaves out lines written by earlier tests.
    for (const Journal::Entree& e : Journal::LisEntrees(debutJournal))
        lignes.push_back(e.texte);
    return lignes;
}

QString Donnee(const QString& nom) {
    // The folder macros are pasted as string literals and joined at compile time.
    return QStringLiteral(DOSSIER_DONNEES_TESTS "/") + nom;
}

QString Binaire(const QString& nom) {
    return QStringLiteral(DOSSIER_BINAIRES "/") + nom;
}

QByteArray OctetsPng(int largeur, int hauteur, const QColor& couleur) {
    QImage image(largeur, hauteur, QImage::Format_ARGB32);
    image.fill(couleur);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets;
}

// GoogleTest finds this overload when it prints a QString in a failure; the quotes show empty or
// spaced texts.
void PrintTo(const QString& texte, std::ostream* flux) {
    *flux << '"' << texte.toStdString() << '"';
}
