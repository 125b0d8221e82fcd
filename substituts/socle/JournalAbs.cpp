#include "JournalAbs.h"

#include "FichiersHote.h"
#include "Machine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <iostream>
#include <unistd.h>

namespace {

// What a reader gets of the journal at most; older lines are left out.
constexpr qint64 kLectureMaximale = 16 * 1024 * 1024;

class JournalFichier : public JournalAbs {
public:
    void EcritLigne(const UniChaine& ligne, bool horodatee, bool) override {
        const QString fichier = Journal::Fichier();
        if (fichier.isEmpty())
            return;
        QString texte = ligne.DonneQString();
        texte.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
        texte.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        texte.replace(QLatin1Char('\r'), QLatin1String("\\n"));
        QString entete = QStringLiteral("[%1]").arg(QCoreApplication::applicationPid());
        if (horodatee)
            entete =
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) + entete;
        const QByteArray octets = (entete + QLatin1Char('\t') + texte + QLatin1Char('\n')).toUtf8();
        QString probleme = Journal::VerifieFichier();
        if (probleme.isEmpty()) {
            QDir().mkpath(QFileInfo(fichier).absolutePath());
            QString erreur;
            if (!FichiersHote::Ajoute(fichier, octets, erreur))
                probleme = fichier + QStringLiteral(" : ") + erreur;
        }
        // Said once: every line that follows would fail the same way.
        QMutexLocker garde(&verrou);
        if (!probleme.isEmpty() && !signale.contains(fichier)) {
            signale.insert(fichier);
            std::cerr << "Journal : " << probleme.toStdString() << " ; ses lignes ne sont pas écrites\n";
        }
    }

private:
    QMutex verrou;
    QSet<QString> signale;
};

} // namespace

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
    return fichier.isEmpty() || FichiersHote::SorteDe(fichier) != FichiersHote::Ordinaire
               ? 0
               : QFileInfo(fichier).size();
}

std::vector<Entree> LisEntrees(qint64 depuis, qint64* omis) {
    std::vector<Entree> entrees;
    if (omis)
        *omis = 0;
    QString erreur;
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
        while (texte.startsWith(QLatin1Char('\t')))
            texte.remove(0, 1);
        if (texte.startsWith(prefixe) &&
            std::find(causes.begin(), causes.end(), texte.mid(prefixe.size())) == causes.end())
            causes.push_back(texte.mid(prefixe.size()));
    }
    return causes;
}

} // namespace Journal
