#pragma once
// The ways a file of the machine changes behind a reader's back while keeping
// its size, and the wait that lets a reader trust a file's fingerprint: the file
// system stamps times from a clock that moves by ticks.

#include <QByteArray>
#include <QString>

class ChangementsFichier {
public:
    enum Maniere {
        // Rewritten in place: same inode, later times.
        EnPlace,
        // Rewritten in place, its write time put back: only the change time moves.
        EnPlaceDateRemise,
        // Replaced by a new file renamed over it, with the old write time: another inode.
        RemplaceDateRemise,
        // Rewritten in place at once, most often within the tick of its last write.
        EnPlaceAussitot,
    };

    // Puts `octets` (as many as the file holds) at the host path in that manner.
    static void Change(const QString& fichier, const QByteArray& octets, Maniere maniere);
    static const char* Nom(Maniere maniere);

    // Returns once the file system's clock has moved past the file's times, so
    // that a fingerprint taken now proves the file unchanged. Waits for the
    // clock, never for another process.
    static void AttendsTic(const QString& fichier);
};
