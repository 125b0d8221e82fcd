#include "Machine.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

namespace {

QMutex verrou;
bool choisi = false;
QString racine;

// Characters that NTFS refuses in a name; a path holding one is not found.
bool ComposantValide(const QString& composant) {
    for (QChar c : composant) {
        if (c.unicode() < 32 || QStringLiteral(":*?\"<>|").contains(c))
            return false;
    }
    return true;
}

// The entry of `dossier` whose name equals `nom` ignoring case, or `nom` itself
// when there is none (so that a new file keeps the case it was given).
QString TrouveEntree(const QString& dossier, const QString& nom) {
    if (QFileInfo::exists(dossier + QLatin1Char('/') + nom))
        return nom;
    const QStringList entrees =
        QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entree : entrees) {
        if (entree.compare(nom, Qt::CaseInsensitive) == 0)
            return entree;
    }
    return nom;
}

} // namespace

QString Machine::Dossier() {
    QMutexLocker l(&verrou);
    if (!choisi) {
        racine = qEnvironmentVariable("VIRELINE_MACHINE");
        choisi = true;
    }
    return racine;
}

void Machine::Choisis(const QString& dossier) {
    QMutexLocker l(&verrou);
    racine = dossier.isEmpty() ? QString() : QDir(dossier).absolutePath();
    choisi = true;
}

QString Machine::CheminHote(const QString& cheminWindows) {
    const QString base = Dossier();
    if (base.isEmpty())
        return {};
    QString chemin = cheminWindows;
    chemin.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (chemin.size() < 2 || !chemin[0].isLetter() || chemin[0].unicode() > 127 ||
        chemin[1] != QLatin1Char(':'))
        return {};

    QStringList pile;
    const QStringList morceaux = chemin.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& morceau : morceaux) {
        if (morceau == QLatin1String("."))
            continue;
        if (morceau == QLatin1String("..")) {
            if (!pile.isEmpty())
                pile.removeLast();
            continue;
        }
        if (!ComposantValide(morceau))
            return {};
        pile.append(morceau);
    }

    QString hote = base + QLatin1Char('/') + TrouveEntree(base, chemin.left(1).toUpper());
    for (const QString& composant : pile)
        hote += QLatin1Char('/') + TrouveEntree(hote, composant);
    return hote;
}

QString Machine::DossierAgent() {
    const QString base = Dossier();
    return base.isEmpty() ? QString() : base + QStringLiteral("/agent");
}
