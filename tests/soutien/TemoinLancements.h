#pragma once
// Tells when every program started while it watches has ended, so that a test
// can check what they left (or that none ran) without waiting for a guessed time.
// Each program started meanwhile inherits the write end of a pipe at its fork;
// the read end reaches its end only once all of them have closed it by ending.

class TemoinLancements {
public:
    TemoinLancements();
    ~TemoinLancements();
    TemoinLancements(const TemoinLancements&) = delete;
    TemoinLancements& operator=(const TemoinLancements&) = delete;

    // Stops watching and waits until every program started since construction
    // has ended; false when one still runs after a minute.
    bool AttendsLaFin();

private:
    int lecture = -1;
    int ecriture = -1;
};
