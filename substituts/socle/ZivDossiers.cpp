#include "ZivDossiers.h"

#include "RoutinesFichier.h"

#include <QDir>
#include <QFileInfo>

namespace ziv {

bool CreeDossier(const UniChemin& chemin, bool tousNiveaux) {
    const QString hote = RoutinesFichier::CheminHote(chemin);
    if (hote.isEmpty())
        return false;
    if (QFileInfo(hote).isDir())
        return true;
    return tousNiveaux ? QDir().mkpath(hote) : QDir().mkdir(hote);
}

bool DetruisDossier(const UniChemin& dossier, const UniChemin& parent) {
    const QString hote = RoutinesFichier::CheminHote(dossier);
    if (hote.isEmpty())
        return false;
    const QFileInfo info(hote);
    if (!info.exists())
        return true;
    if (!info.isDir())
        return false;
    // The folder must really sit inside the parent it was given.
    const QString hoteParent = RoutinesFichier::CheminHote(parent);
    if (!parent.EstVide() && (hoteParent.isEmpty() || !hote.startsWith(hoteParent + QLatin1Char('/'))))
        return false;
    return QDir(hote).removeRecursively();
}

} // namespace ziv
