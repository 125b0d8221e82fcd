#pragma once
// Host files of the machine folder, taken without following a link in their own
// name and without ever blocking: a FIFO, a socket or a device found where a
// file is expected is refused at once, before anything opens it, as a file that
// cannot be opened.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace FichiersHote {

// What stands at a host path, the entry itself (a link is not followed).
enum Sorte { Absente, Ordinaire, Dossier, Lien, Speciale };
Sorte SorteDe(const QString& chemin);

// The names a folder holds ("." and ".." left out), in the order the system
// gives them; empty when it cannot be read.
QStringList Noms(const QString& dossier);
// The first name of the folder, in that order, equal to `nom` ignoring case as
// QString compares; empty when there is none. No list is made: a folder that
// grows by one entry at a time is searched in a single pass each time.
QString NomSansCasse(const QString& dossier, const QString& nom);

// Whether every name of the absolute path exists exactly as written with no
// link among them, its own name included (and is a folder, when `dossier`),
// told by the system in one look. False when not so, and when the system
// cannot tell in one look.
bool ExisteSansLien(const QString& chemin, bool dossier = false);

// Why one of the machine's own files (a hive, an agent store, the journal…)
// may not be used: a link or a special file in its own name, a link between the
// machine folder and it, or a size above `limite` bytes (when given). Empty
// when none of these holds (an absent file, or a folder, which its reader
// then fails to read).
QString VerifieFichierMachine(const QString& chemin, qint64 limite = -1);

// What tells that a file is still the one read before without reading it
// again: its size, its last write and change times to the nanosecond (a change
// of rights moves the latter), and its device and inode (a file replaced by a
// rename has another inode).
struct Empreinte {
    qint64 taille = -1;
    qint64 modificationNs = 0;
    qint64 changementNs = 0;
    quint64 volume = 0;
    quint64 index = 0;
    // The file system stamps times from a clock that moves by ticks: a file
    // rewritten in place within the tick it was last written keeps its times.
    // Only when both times are older than the moment the fingerprint was taken
    // does an equal fingerprint prove the same content. Not compared.
    bool sure = false;

    bool operator==(const Empreinte& autre) const {
        return taille == autre.taille && modificationNs == autre.modificationNs &&
               changementNs == autre.changementNs && volume == autre.volume && index == autre.index;
    }
    bool operator!=(const Empreinte& autre) const { return !(*this == autre); }
};
// The fingerprint of the regular file at `chemin` (a link in its own name is
// not followed); false for anything else or nothing.
bool DonneEmpreinte(const QString& chemin, Empreinte& empreinte);
// The same for a folder: its times move when an entry is added, removed or renamed.
bool DonneEmpreinteDossier(const QString& chemin, Empreinte& empreinte);

// A descriptor open for reading on the regular file, or -1 with `erreur` set.
int OuvreEnLecture(const QString& chemin, QString& erreur);

enum Lecture { Lu, Absent, Refuse };
// The whole regular file, when it holds at most `limite` bytes. Refuse, with
// `erreur` in words, for a link, a folder, a special file, a larger file or a
// read error.
Lecture Lis(const QString& chemin, qint64 limite, QByteArray& octets, QString& erreur);

// What tells a file from any other: its device and inode.
struct Identite {
    quint64 volume = 0;
    quint64 index = 0;
    bool operator==(const Identite& autre) const { return volume == autre.volume && index == autre.index; }
};
// A descriptor open for appending to the regular file, created when absent,
// and its identity; -1, with `erreur`, as Lis refuses.
int OuvreEnAjout(const QString& chemin, Identite& identite, QString& erreur);
// Whether the path still names, without a link, the regular file of `identite`.
bool DesigneEncore(const QString& chemin, const Identite& identite);
// The bytes in one write, so that lines of several processes never mix.
bool EcrisUneFois(int descripteur, const QByteArray& octets, QString& erreur);

// Replaces the regular file (or creates it) by a new one written beside it
// (`<name>.<pid>-<n>.nouveau`): every byte written, the data synced, then renamed
// over it, and its folder synced. A reader sees the old bytes or the new, never a
// part. It keeps the rights of the file it replaces. On a failure before the
// rename, the old file stays as it was and the new one is removed; `erreur`
// gives the cause. A sync that fails is a failure: the data may not be there.
bool Remplace(const QString& chemin, const QByteArray& octets, QString& erreur);
// Brings a folder's entries (a rename in it) to the disk.
bool SynchroniseDossier(const QString& dossier, QString& erreur);

// Whether a name is a new file of Remplace whose process has ended: left behind
// by a kill or a power cut, it will never be renamed.
bool EstTemporaireAbandonne(const QString& nom);
// Removes such files from a folder; the names removed.
QStringList NettoieTemporaires(const QString& dossier);

// Removes the folder and everything below it. A link met inside is removed as a
// link and never followed; the folder itself must not be a link. True when the
// folder is gone.
bool DetruisArbre(const QString& chemin);

// The path with every link followed; empty when it leads nowhere (with `erreur`).
QString CheminReel(const QString& chemin, QString* erreur = nullptr);

// "1 Mio", "16 Mio": a size limit as a message gives it.
QString TexteTaille(qint64 octets);

} // namespace FichiersHote
