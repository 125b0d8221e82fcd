#pragma once
// What a damaged or hostile machine folder may hold where files are expected:
// links, FIFOs, sockets; and a folder outside the machine that a test checks is
// left exactly as it was.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace EntreesHostiles {

// A symbolic link at `lien` to `cible`, taken as written (relative or absolute);
// whatever stood at `lien` is replaced, and its folders are made.
void CreeLien(const QString& cible, const QString& lien);
// A FIFO, or a socket, at `chemin`, in place of whatever stood there.
void CreeTube(const QString& chemin);
void CreeSocket(const QString& chemin);

// What stands at `chemin`, without following a link: a file's bytes, a link's
// target, or the kind of a folder or special file; "absent" when nothing.
QByteArray Decrit(const QString& chemin);
// Every entry under `dossier` (links not followed nor walked into) and what it is.
QMap<QString, QByteArray> Contenu(const QString& dossier);

} // namespace EntreesHostiles

// A folder outside the machine, with a file and a sub-folder in it.
class Sentinelle {
public:
    Sentinelle();
    QString Chemin() const { return dossier.path(); }
    QMap<QString, QByteArray> Contenu() const { return EntreesHostiles::Contenu(Chemin()); }

private:
    QTemporaryDir dossier;
};
