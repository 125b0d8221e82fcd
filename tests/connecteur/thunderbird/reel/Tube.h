#pragma once
// The read end of a FIFO made for the test. Opened without waiting, so a writer
// that opens it later does not block; each read waits on the pipe until a
// deadline. While it is open, a writer's FIFO has a reader: closing it tells
// every writer that the test is gone.

#include <QDeadlineTimer>
#include <QString>
#include <string>

class Tube {
public:
    explicit Tube(const QString& chemin);
    ~Tube();
    Tube(const Tube&) = delete;
    Tube& operator=(const Tube&) = delete;

    // The next line, without its line feed; throws std::runtime_error when none comes in time.
    std::string LisLigne(QDeadlineTimer limite);
    // What came by the deadline that no line read has taken yet; empty when nothing more came in time or
    // every writer has closed the FIFO (Ferme()).
    std::string Lis(QDeadlineTimer limite);
    // True once every writer that opened the FIFO has closed it.
    bool Ferme() const { return ferme; }

private:
    // Adds what comes to `lu`; false when nothing comes in time or the FIFO is closed.
    bool Recois(QDeadlineTimer limite);

    int descripteur = -1;
    bool ferme = false;
    std::string lu;
};
