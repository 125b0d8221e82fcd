/*
 * Writes journal lines for the whole process through one JournalFichier behind PreteBoiteNoire,
 * and reads them back for the Journal functions. The writer keeps one append descriptor open under
 * a mutex and reopens it when the machine or the file behind the name changes; readers open the
 * file afresh each time. Both sides refuse a file that FichiersHote::VerifieFichierMachine
 * rejects, and the line format written here (header, tab, text) is what LisEntrees splits on.
 */
#include "JournalAbs.h"

#include "FichiersHote.h"
#include "Machine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <unistd.h>

namespace {

// What a reader gets of the journal at most; older lines are left out.
constexpr qint64 kLectureMaximale = 16 * 1024 * 1024;

// "2026-12-13 07:11:25.169 ": the local time of the line. Through the C library:
// Qt looks at the time zone file again for every conversion.
QString Horodatage() {
    timespec maintenant{};
    ::clock_gettime(CLOCK_REALTIME, &maintenant);
    tm local{};
    ::localtime_r(&maintenant.tv_sec, &local);
    char texte[64];
    // Milliseconds are the nanoseconds divided by one million, printed on three digits.
    std::snprintf(texte, sizeof texte, "%04d-%02d-%02d %02d:%02d:%02d.%03ld ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  maintenant.tv_nsec / 1000000);
    return QString::fromLatin1(texte);
}

QByteArray TexteLigne(const UniChaine& ligne, bool horodatee) {
    QString texte = ligne.DonneQString();
    // "\r\n" is replaced first so it becomes one "\n" pair instead of two: "a\r\nb" is written as
    // a, a backslash, n and b.
    texte.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    texte.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    texte.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    // The process id tells apart lines of the several processes sharing the file.
    QString entete = QStringLiteral("[%1]").arg(QCoreApplication::applicationPid());
    if (horodatee)
        entete = Horodatage() + entete;
    return (entete + QLatin1Char('\t') + texte + QLatin1Char('\n')).toUtf8();
}

class JournalFichier : public JournalAbs {
public:
    ~JournalFichier() override { Ferme(); }

    void EcritLigne(const UniChaine& ligne, bool horodatee, bool) override {
        const QString fichier = Journal::Fichier();
        if (fichier.isEmpty())
            return;
        const QByteArray octets = TexteLigne(ligne, horodatee);
        QMutexLocker garde(&verrou);
        QString probleme;
        // probleme stays empty only when the file is open and the line was written.
        if (Ouvre(fichier, probleme) && !FichiersHote::EcrisUneFois(descripteur, octets, probleme))
            probleme = fichier + QStringLiteral(" : ") + probleme;
        // Said once: every line that follows would fail the same way.
        if (!probleme.isEmpty() && !signale.contains(fichier)) {
            signale.insert(fichier);
            std::cerr << "Journal : " << probleme.toStdString() << " ; ses lignes ne sont pas écrites\n";
        }
    }

private:
    // The journal stays open between lines. It is opened again, and checked
    // again, when the machine changes or when its name no longer leads to the
    // file open (removed, replaced): lines go to the file that bears the name.
    bool Ouvre(const QString& fichier, QString& probleme) {
        // The open descriptor is kept only while the same name still designates the same file, by
        // the identity saved when it was opened.
        if (descripteur >= 0 && ouvert == fichier && FichiersHote::DesigneEncore(fichier, identite))
            return true;
        Ferme();
        probleme = Journal::VerifieFichier();
        if (!probleme.isEmpty())
            return false;
        QDir().mkpath(QFileInfo(fichier).absolutePath());
        QString erreur;
        descripteur = FichiersHote::OuvreEnAjout(fichier, identite, erreur);
        if (descripteur < 0) {
            probleme = fichier + QStringLiteral(" : ") + erreur;
            return false;
        }
        ouvert = fichier;
        return true;
    }

    void Ferme() {
        if (descripteur >= 0)
            ::close(descripteur);
        descripteur = -1;
    }

    QMutex verrou;
    // File names already reported on stderr; the file of another machine is reported anew.
    QSet<QString> signale;
    int descripteur = -1;
    QString ouvert;
    FichiersHote::Identite identite;
};

} // namespace

// One writer for the process, built on first use; its mutex serializes lines from all threads.
JournalAbs& PreteBoiteNoire() {
    static JournalFichier journal;
    return journal;
}

namespace Journal {

QString Fichier() {
    const QString dossier = Machine::DossierAgent();
    return dossier.isEmpty() ? QString() : dossier + QStringLiteral("/journal.txt");
}

QString VerifieFichier() {
    const QString fichier = Fichier();
    if (fichier.isEmpty())
        return {};
    const QString raison = FichiersHote::VerifieFichierMachine(fichier);
    return raison.isEmpty() ? QString() : fichier + QStringLiteral(" : ") + raison;
}

qint64 Taille() {
    const QString fichier = Fichier();
    // Links and other entries that are not ordinary files count as empty.
    return fichier.isEmpty() || FichiersHote::SorteDe(fichier) != FichiersHote::Ordinaire
               ? 0
               : QFileInfo(fichier).size();
}

std::vector<Entree> LisEntrees(qint64 depuis, qint64* omis) {
    std::vector<Entree> entrees;
    if (omis)
        *omis = 0;
    QString erreur;
    // Each read checks the file again and opens it on its own descriptor, apart from the writer's.
    const int descripteur = Fichier().isEmpty() || !VerifieFichier().isEmpty()
                                ? -1
                                : FichiersHote::OuvreEnLecture(Fichier(), erreur);
    if (descripteur < 0)
        return entrees;
    QFile f;
    if (!f.open(descripteur, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descripteur);
        return entrees;
    }
    // The journal only grows: its last part is what a reader wants, from the
    // first line that begins in it.
    const qint64 debut = std::max(depuis, f.size() - kLectureMaximale);
    const qint64 avant = debut > depuis ? 1 : 0;
    if (!f.seek(debut - avant))
        return entrees;
    QByteArray lu = f.read(kLectureMaximale + avant);
    if (avant > 0) {
        const int fin = lu.indexOf('\n');
        const int coupe = fin < 0 ? lu.size() : fin + 1;
        lu.remove(0, coupe);
        if (omis)
            *omis = debut - avant + coupe - depuis;
    }
    const QList<QByteArray> lignes = lu.split('\n');
    for (const QByteArray& brute : lignes) {
        if (brute.isEmpty())
            continue;
        const QString ligne = QString::fromUtf8(brute);
        const int tab = ligne.indexOf(QLatin1Char('\t'));
        entrees.push_back(tab < 0 ? Entree{QString(), ligne} : Entree{ligne.left(tab), ligne.mid(tab + 1)});
    }
    return entrees;
}

void EcritEchec(const QString& cause) {
    PreteBoiteNoire().EcritLigne(UniChaine(QString::fromUtf8(kPrefixeEchec) + cause));
}

std::vector<QString> LisEchecs(qint64 depuis) {
    const QString prefixe = QString::fromUtf8(kPrefixeEchec);
    std::vector<QString> causes;
    for (const Entree& entree : LisEntrees(depuis)) {
        QString texte = entree.texte;
        // Leading tabs are skipped before the prefix is looked for, as a cause may be indented.
        while (texte.startsWith(QLatin1Char('\t')))
            texte.remove(0, 1);
        // A cause already found is not added again; its first occurrence sets its place.
        if (texte.startsWith(prefixe) &&
            std::find(causes.begin(), causes.end(), texte.mid(prefixe.size())) == causes.end())
            causes.push_back(texte.mid(prefixe.size()));
    }
    return causes;
}

} // namespace Journal
