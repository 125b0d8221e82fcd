#include "RoutinesFichier.h"

#include "Machine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace RoutinesFichier {

QString CheminHote(const UniChemin& chemin) {
    return Machine::CheminHote(chemin.DonneQString());
}

bool FichierExiste(const UniChemin& chemin) {
    const QString hote = CheminHote(chemin);
    return !hote.isEmpty() && QFileInfo::exists(hote);
}

bool PeutLire(const UniChemin& chemin) {
    const QString hote = CheminHote(chemin);
    if (hote.isEmpty() || !QFileInfo(hote).isFile())
        return false;
    QFile f(hote);
    return f.open(QIODevice::ReadOnly);
}

bool LisOctets(const UniChemin& chemin, QByteArray& octets) {
    const QString hote = CheminHote(chemin);
    if (hote.isEmpty() || !QFileInfo(hote).isFile())
        return false;
    QFile f(hote);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    octets = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool EcrisOctets(const UniChemin& chemin, const QByteArray& octets) {
    const QString hote = CheminHote(chemin);
    if (hote.isEmpty() || QFileInfo(hote).isDir() || EstEnLectureSeule(chemin))
        return false;
    if (!QDir().mkpath(QFileInfo(hote).absolutePath()))
        return false;
    QSaveFile f(hote);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(octets);
    return f.commit();
}

bool CopieFichier(const UniChemin& source, const UniChemin& cible) {
    QByteArray octets;
    return LisOctets(source, octets) && EcrisOctets(cible, octets);
}

bool EstEnLectureSeule(const UniChemin& chemin) {
    const QString hote = CheminHote(chemin);
    const QFileInfo info(hote);
    return !hote.isEmpty() && info.isFile() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool MetsLectureSeule(const UniChemin& chemin, bool lectureSeule) {
    const QString hote = CheminHote(chemin);
    if (hote.isEmpty() || !QFileInfo(hote).isFile())
        return false;
    QFile::Permissions p = QFile::permissions(hote);
    const QFile::Permissions ecriture = QFileDevice::WriteOwner | QFileDevice::WriteUser;
    p = lectureSeule ? (p & ~ecriture) : (p | ecriture);
    return QFile::setPermissions(hote, p);
}

bool DetruisFichier(const UniChemin& chemin, unsigned options) {
    const QString hote = CheminHote(chemin);
    if (hote.isEmpty())
        return false;
    const QFileInfo info(hote);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir())
        return false;
    if (EstEnLectureSeule(chemin) && !(options & DetruisMemeEnLectureSeule))
        return false;
    return QFile::remove(hote);
}

} // namespace RoutinesFichier
