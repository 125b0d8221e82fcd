/*
 * Maps each Windows path to a host path through Machine and does every file operation on that host
 * path, reading and replacing through FichiersHote. Existence goes by Machine's resolution, so a
 * refused link still counts as present, while reading, fingerprints and writing need a host path.
 * Windows' read-only attribute is the owner's write permission: EstEnLectureSeule reads it,
 * MetsLectureSeule sets it, and EcrisOctets and DetruisFichier check it first. Failures answer
 * false; only EcrisOctets journals its cause.
 */
#include "RoutinesFichier.h"

#include "FichiersHote.h"
#include "JournalAbs.h"
#include "Machine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <unistd.h>

namespace RoutinesFichier {

namespace {

// The entry a path names, a refused link included: it exists, but may not be opened.
Machine::Resolution Entree(const UniChemin& chemin, Machine::Dernier dernier = Machine::Suivi) {
    return Machine::Resous(chemin.DonneQString(), dernier);
}

} // namespace

QString CheminHote(const UniChemin& chemin) {
    return Machine::CheminHote(chemin.DonneQString());
}

bool FichierExiste(const UniChemin& chemin) {
    const Machine::Resolution entree = Entree(chemin);
    // A refused link has a host path but may not be looked at, so it counts as present without
    // asking the disk; otherwise Machine's own answer or, failing it, the host file system
    // decides.
    return !entree.hote.isEmpty() && (entree.refuse || entree.existe || QFileInfo::exists(entree.hote));
}

bool DonneEmpreinte(const UniChemin& chemin, EmpreinteFichier& empreinte) {
    const QString hote = CheminHote(chemin);
    return !hote.isEmpty() && FichiersHote::DonneEmpreinte(hote, empreinte);
}

bool PeutLire(const UniChemin& chemin) {
    const QString hote = CheminHote(chemin);
    if (hote.isEmpty())
        return false;
    QString erreur;
    // Opening the file is the test of readability; the descriptor is closed at once.
    const int descripteur = FichiersHote::OuvreEnLecture(hote, erreur);
    if (descripteur < 0)
        return false;
    ::close(descripteur);
    return true;
}

bool LisOctets(const UniChemin& chemin, QByteArray& octets) {
    const QString hote = CheminHote(chemin);
    QString erreur;
    return !hote.isEmpty() && FichiersHote::Lis(hote, INT_MAX, octets, erreur) == FichiersHote::Lu;
}

bool EcrisOctets(const UniChemin& chemin, const QByteArray& octets) {
    const QString hote = CheminHote(chemin);
    // Journals the cause and yields false, so the last line answers false whenever Remplace fails.
    const auto echec = [&](const QString& raison) {
        Journal::EcritEchec(
            QStringLiteral("écriture impossible : %1 (%2)").arg(chemin.DonneQString(), raison));
        return false;
    };
    if (hote.isEmpty())
        return echec(QStringLiteral("ce chemin ne désigne aucun fichier de la machine"));
    // Only a regular file is replaced; a new one is created beside it first.
    const FichiersHote::Sorte sorte = FichiersHote::SorteDe(hote);
    if (sorte == FichiersHote::Dossier)
        return echec(QStringLiteral("c’est un dossier"));
    // Links, devices and other special entries are refused; an absent target is allowed.
    if (sorte != FichiersHote::Absente && sorte != FichiersHote::Ordinaire)
        return echec(QStringLiteral("ce n’est pas un fichier ordinaire"));
    if (EstEnLectureSeule(chemin))
        return echec(QStringLiteral("le fichier est en lecture seule"));
    if (!QDir().mkpath(QFileInfo(hote).absolutePath()))
        return echec(QStringLiteral("son dossier ne peut pas être créé"));
    QString erreur;
    return FichiersHote::Remplace(hote, octets, erreur) || echec(erreur);
}

bool CopieFichier(const UniChemin& source, const UniChemin& cible) {
    QByteArray octets;
    // The whole source is read before the target is touched, so a failed read leaves the target as
    // it was.
    return LisOctets(source, octets) && EcrisOctets(cible, octets);
}

bool EstEnLectureSeule(const UniChemin& chemin) {
    const QString hote = CheminHote(chemin);
    const QFileInfo info(hote);
    // Only a regular file can be read-only; a folder, a link or a missing file answers false.
    return !hote.isEmpty() && FichiersHote::SorteDe(hote) == FichiersHote::Ordinaire &&
           !(info.permissions() & QFileDevice::WriteOwner);
}

bool MetsLectureSeule(const UniChemin& chemin, bool lectureSeule) {
    const QString hote = CheminHote(chemin);
    if (hote.isEmpty() || FichiersHote::SorteDe(hote) != FichiersHote::Ordinaire)
        return false;
    QFile::Permissions p = QFile::permissions(hote);
    // Clearing drops both owner write flags Qt offers; setting adds them back.
    const QFile::Permissions ecriture = QFileDevice::WriteOwner | QFileDevice::WriteUser;
    p = lectureSeule ? (p & ~ecriture) : (p | ecriture);
    return QFile::setPermissions(hote, p);
}

bool DetruisFichier(const UniChemin& chemin, unsigned options) {
    // A link goes itself, as Windows deletes a link and not what it leads to.
    const Machine::Resolution entree = Entree(chemin, Machine::TelQuel);
    if (entree.hote.isEmpty() || entree.refuse)
        return false;
    switch (FichiersHote::SorteDe(entree.hote)) {
    case FichiersHote::Absente:
        return true;
    case FichiersHote::Dossier:
        return false;
    case FichiersHote::Ordinaire:
        if (EstEnLectureSeule(chemin) && !(options & DetruisMemeEnLectureSeule))
            return false;
        break;
    // Links and other special entries are removed as they stand, without the read-only test.
    default:
        break;
    }
    return QFile::remove(entree.hote);
}

} // namespace RoutinesFichier
