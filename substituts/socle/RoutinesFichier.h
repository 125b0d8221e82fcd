#pragma once
// Files on the machine's Windows paths. Only regular files are read or
// replaced; a link that leads outside its drive is an entry that exists but may
// not be opened, replaced or removed (Machine.h).

#include "FichiersHote.h"
#include "UniChemin.h"

#include <QByteArray>

namespace RoutinesFichier {

// True for an existing file or folder.
bool FichierExiste(const UniChemin& chemin);
// Size, write and change times, file index (FichiersHote::Empreinte).
using EmpreinteFichier = FichiersHote::Empreinte;
// The fingerprint of the regular file a path names; false for anything else.
bool DonneEmpreinte(const UniChemin& chemin, EmpreinteFichier& empreinte);

// True for a file that can be opened for reading.
bool PeutLire(const UniChemin& chemin);
// Copies a file over any existing target; the target is replaced whole or not at all.
bool CopieFichier(const UniChemin& source, const UniChemin& cible);

// Options of DetruisFichier.
enum OptionsDestruction : unsigned {
    // A read-only file is refused, as by Windows, unless this bit is given.
    DetruisMemeEnLectureSeule = 0x4,
};
// True when the file is gone afterwards (also when it was never there). A link
// is removed itself, never what it leads to.
bool DetruisFichier(const UniChemin& chemin, unsigned options = 0);

// Windows' read-only attribute, kept as the host file's write permission.
bool EstEnLectureSeule(const UniChemin& chemin);
bool MetsLectureSeule(const UniChemin& chemin, bool lectureSeule);

// Whole content of a file, or false when it cannot be read.
bool LisOctets(const UniChemin& chemin, QByteArray& octets);
// Writes a whole file through FichiersHote::Remplace (every byte, synced, then
// renamed, its folder synced), creating its folders: true only once it is on the
// disk, so that nothing done next rests on a write that a crash could undo.
// A failure is journaled as "Échec : écriture impossible : <path> (<cause>)".
bool EcrisOctets(const UniChemin& chemin, const QByteArray& octets);

// The host path behind a Windows path; empty when it has none.
QString CheminHote(const UniChemin& chemin);

} // namespace RoutinesFichier
