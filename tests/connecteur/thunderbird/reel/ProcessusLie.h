#pragma once
// A process bound to the test that starts it: it leads its own process group,
// which the destructor kills when it still runs, and the system kills it if the
// test dies first, so no client is left running on a profile after a test.

#include <QProcess>

class ProcessusLie : public QProcess {
public:
    ProcessusLie() = default;
    ~ProcessusLie() override;
    ProcessusLie(const ProcessusLie&) = delete;
    ProcessusLie& operator=(const ProcessusLie&) = delete;

    // Kills the process and everything it started, then reaps it.
    void TueTout();

protected:
    void setupChildProcess() override;
};
