#include "JournalAbs.h"

#include "Machine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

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
        QDir().mkpath(QFileInfo(fichier).absolutePath());
        QFile f(fichier);
        // One append per line: lines of several processes never mix.
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(octets);
    }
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

qint64 Taille() {
    const QString fichier = Fichier();
    return fichier.isEmpty() ? 0 : QFileInfo(fichier).size();
}

std::vector<Entree> LisEntrees(qint64 depuis) {
    std::vector<Entree> entrees;
    QFile f(Fichier());
    if (Fichier().isEmpty() || !f.open(QIODevice::ReadOnly) || !f.seek(depuis))
        return entrees;
    const QList<QByteArray> lignes = f.readAll().split('\n');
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
