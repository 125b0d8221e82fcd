#include "ZivDossiers.h"

#include "FichiersHote.h"
#include "Machine.h"
#include "RoutinesFichier.h"

#include <QDir>
#include <QFile>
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
    // A link is never followed: the folder is what the path names itself.
    const Machine::Resolution entree = Machine::Resous(dossier.DonneQString(), Machine::TelQuel);
    if (entree.hote.isEmpty() || entree.refuse)
        return false;
    const FichiersHote::Sorte sorte = FichiersHote::SorteDe(entree.hote);
    if (sorte == FichiersHote::Absente)
        return true;
    if (sorte != FichiersHote::Dossier && !(sorte == FichiersHote::Lien && QFileInfo(entree.hote).isDir()))
        return false;
    // The folder must really sit inside the parent it was given, links followed.
    if (!parent.EstVide()) {
        const QString hoteParent = RoutinesFichier::CheminHote(parent);
        const QString reelParent = hoteParent.isEmpty() ? QString() : FichiersHote::CheminReel(hoteParent);
        const QString reelConteneur = FichiersHote::CheminReel(QFileInfo(entree.hote).absolutePath());
        if (reelParent.isEmpty() ||
            (reelConteneur != reelParent && !reelConteneur.startsWith(reelParent + QLatin1Char('/'))))
            return false;
    }
    // A link to a folder goes itself, as Windows removes a junction and not its target.
    return sorte == FichiersHote::Lien ? QFile::remove(entree.hote) : FichiersHote::DetruisArbre(entree.hote);
}

} // namespace ziv
