#pragma once
// The black-box journal: one line per call, appended to the machine's journal file
// (<machine>/agent/journal.txt, UTF-8). Each line reads
//   "2026-12-12 16:13:16.123 [pid]\t" + text   (or "[pid]\t" + text without the time)
// Line feeds inside a text are written as the two characters "\n" so that one call
// stays one line. A journal file that is a link, sits in a linked folder or is no
// regular file is never opened: stderr says so once, and its lines are lost.

#include "UniChaine.h"

#include <QString>
#include <vector>

class JournalAbs {
public:
    virtual ~JournalAbs() = default;
    // `horodatee`: begin the line with the date and time; `vidage`: flush at once
    // (lines are always written through, so it changes nothing here).
    virtual void EcritLigne(const UniChaine& ligne, bool horodatee = true, bool vidage = true) = 0;
};

JournalAbs& PreteBoiteNoire();

namespace Journal {

// Begins a line that tells why something failed: the agent shows the last such
// line of a step that did not finish (after the line's leading tabs).
inline constexpr const char kPrefixeEchec[] = "Échec : ";

struct Entree {
    QString entete; // time and process
    QString texte;
};

// Host path of the journal file; empty when no machine is set.
QString Fichier();
// Empty when the journal file can be used; else the file and why not.
QString VerifieFichier();
// The entries written from byte `depuis` of the file on (0: all of them), of the
// last 16 MiB of the file at most: `omis` gets how many bytes were left out.
std::vector<Entree> LisEntrees(qint64 depuis = 0, qint64* omis = nullptr);
// Current size of the file, to read later only what comes after.
qint64 Taille();

// Writes a line that tells why something failed.
void EcritEchec(const QString& cause);
// The causes of failure written from byte `depuis` on, in order, without repeats.
std::vector<QString> LisEchecs(qint64 depuis);

} // namespace Journal
