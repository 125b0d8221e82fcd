#pragma once
// Host files of the machine folder, taken without following a link in their own
// name and without ever blocking: a FIFO, a socket or a device found where a
// file is expected is refused at once, before anything opens it, as a file that
// cannot be opened.

#include <QByteArray>
#include <QString>

namespace FichiersHote {

// What stands at a host path, the entry itself (a link is not followed).
enum Sorte { Absente, Ordinaire, Dossier, Lien, Speciale };
Sorte SorteDe(const QString& chemin);

// Why one of the machine's own files (a hive, an agent store, the journal…)
// may not be used: a link or a special file in its own name, a link between the
// machine folder and it, or a size above `limite` bytes (when given). Empty
// when none of these holds (an absent file, or a folder, which its reader
// then fails to read).
QString VerifieFichierMachine(const QString& chemin, qint64 limite = -1);

// A descriptor open for reading on the regular file, or -1 with `erreur` set.
int OuvreEnLecture(const QString& chemin, QString& erreur);

enum Lecture { Lu, Absent, Refuse };
// The whole regular file, when it holds at most `limite` bytes. Refuse, with
// `erreur` in words, for a link, a folder, a special file, a larger file or a
// read error.
Lecture Lis(const QString& chemin, qint64 limite, QByteArray& octets, QString& erreur);

// Appends to the regular file, creating it. False, with `erreur`, as Lis refuses.
bool Ajoute(const QString& chemin, const QByteArray& octets, QString& erreur);

// Removes the folder and everything below it. A link met inside is removed as a
// link and never followed; the folder itself must not be a link. True when the
// folder is gone.
bool DetruisArbre(const QString& chemin);

// The path with every link followed; empty when it leads nowhere (with `erreur`).
QString CheminReel(const QString& chemin, QString* erreur = nullptr);

// "1 Mio", "16 Mio": a size limit as a message gives it.
QString TexteTaille(qint64 octets);

} // namespace FichiersHote
