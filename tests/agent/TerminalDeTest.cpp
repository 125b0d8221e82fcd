/*
 * Opens a pseudo-terminal's master side when it is built and keeps it until destruction. Tape
 * writes typed lines into it, and the program reads them from the device named by Peripherique.
 */
#include "TerminalDeTest.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

TerminalDeTest::TerminalDeTest() {
    maitre = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (maitre < 0)
        return;
    const char* nom = ::ptsname(maitre);
    // On failure the device name stays empty; the master can still be open, and the destructor
    // closes it.
    if (::grantpt(maitre) != 0 || ::unlockpt(maitre) != 0 || nom == nullptr)
        return;
    peripherique = QString::fromLocal8Bit(nom);
}

TerminalDeTest::~TerminalDeTest() {
    if (maitre >= 0)
        ::close(maitre);
}

bool TerminalDeTest::Tape(const QString& ligne) {
    const QByteArray octets = (ligne + QLatin1Char('\n')).toUtf8();
    qsizetype ecrits = 0;
    // Loops over short writes and retries after a signal, so the whole line goes in.
    while (maitre >= 0 && ecrits < octets.size()) {
        const ssize_t n =
            ::write(maitre, octets.constData() + ecrits, static_cast<std::size_t>(octets.size() - ecrits));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        ecrits += n;
    }
    return maitre >= 0;
}
