#include "RoutinesFichier.h"

#include "JournalAbs.h"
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
    const auto echec = [&](const QString& raison) {
        Journal::EcritEchec(
            QStringLiteral("écriture impossible : %1 (%2)").arg(chemin.DonneQString(), raison));
        return false;
    };
    if (hote.isEmpty())
        return echec(QStringLiteral("ce chemin ne désigne aucun fichier de la machine"));
    if (QFileInfo(hote).isDir())
        return echec(QStringLiteral("c’est un dossier"));
    if (EstEnLectureSeule(chemin))
        return echec(QStringLiteral("le fichier est en lecture seule"));
    if (!QDir().mkpath(QFileInfo(hote).absolutePath()))
        return echec(QStringLiteral("son dossier ne peut pas être créé"));
    QSaveFile f(hote);
    if (!f.open(QIODevice::WriteOnly))
        return echec(f.errorString());
    f.write(octets);
    return f.commit() || echec(f.errorString());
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
