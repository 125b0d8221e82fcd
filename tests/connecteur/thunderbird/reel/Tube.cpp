/*
 * Makes the FIFO and opens its read end, then reads it into the buffer `lu`. Recois waits with
 * poll until the deadline and adds up to 4096 bytes. LisLigne cuts whole lines out of `lu` and
 * calls Recois for more until a line feed arrives. Lis hands over whatever `lu` holds. Once
 * `ferme` is set, no call waits on the pipe again.
 */
#include "Tube.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

Tube::Tube(const QString& chemin) {
    if (::mkfifo(QFile::encodeName(chemin).constData(), 0600) != 0)
        throw std::runtime_error("FIFO non créée : " + chemin.toStdString() + " : " + std::strerror(errno));
    descripteur = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descripteur < 0)
        throw std::runtime_error("FIFO non ouverte : " + chemin.toStdString());
}

Tube::~Tube() {
    ::close(descripteur);
}

std::string Tube::LisLigne(QDeadlineTimer limite) {
    for (std::size_t fin = lu.find('\n');; fin = lu.find('\n')) {
        if (fin != std::string::npos) {
            const std::string ligne = lu.substr(0, fin);
            lu.erase(0, fin + 1);
            return ligne;
        }
        if (!Recois(limite))
            throw std::runtime_error((ferme ? "la FIFO a été fermée ; déjà lu : "
                                            : "rien n’est venu par la FIFO à temps ; déjà lu : ") +
                                     lu);
    }
}

std::string Tube::Lis(QDeadlineTimer limite) {
    if (lu.empty() && !Recois(limite))
        return std::string();
    return std::exchange(lu, std::string());
}

bool Tube::Recois(QDeadlineTimer limite) {
    // Until a writer has opened it, the FIFO shows no hang-up, only what is written.
    pollfd attente{descripteur, POLLIN, 0};
    // A deadline that never expires gives -1 from remainingTime, which poll takes as waiting
    // forever. A deadline already past gives 0, so poll only looks and returns at once.
    if (ferme || ::poll(&attente, 1, static_cast<int>(limite.remainingTime())) != 1)
        return false;
    char octets[4096];
    const ssize_t n = ::read(descripteur, octets, sizeof octets);
    // Zero bytes means every writer has closed its end, and an error is taken the same way.
    // Setting `ferme` keeps later calls from polling a pipe that would report hang-up at once.
    if (n <= 0) {
        ferme = true;
        return false;
    }
    lu.append(octets, static_cast<std::size_t>(n));
    return true;
}
