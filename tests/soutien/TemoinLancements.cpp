/*
 * A pipe opened at construction has its write end inherited by programs started meanwhile.
 * AttendsLaFin drops its own write end and reads until end of file, which comes once every copy is
 * closed, or gives up after a minute.
 */
#include "TemoinLancements.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

TemoinLancements::TemoinLancements() {
    // Without close-on-exec: the programs started must keep the write end.
    int bouts[2];
    if (::pipe(bouts) == 0) {
        lecture = bouts[0];
        ecriture = bouts[1];
    }
}

TemoinLancements::~TemoinLancements() {
    for (int bout : {lecture, ecriture})
        if (bout >= 0)
            ::close(bout);
}

bool TemoinLancements::AttendsLaFin() {
    if (lecture < 0)
        return false;
    // If this end stayed open, end of file would never come.
    if (ecriture >= 0) {
        ::close(ecriture);
        ecriture = -1;
    }
    const QDeadlineTimer limite(60000);
    for (;;) {
        pollfd attente{lecture, POLLIN, 0};
        const int pret = ::poll(&attente, 1, static_cast<int>(limite.remainingTime()));
        if (pret < 0 && errno == EINTR)
            continue;
        if (pret <= 0)
            return false;
        char octet;
        const ssize_t lus = ::read(lecture, &octet, 1);
        if (lus == 0)
            return true;
        if (lus < 0 && errno != EINTR)
            return false;
    }
}
