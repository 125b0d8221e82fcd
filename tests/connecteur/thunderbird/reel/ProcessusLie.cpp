#include "ProcessusLie.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

ProcessusLie::~ProcessusLie() {
    TueTout();
}

void ProcessusLie::TueTout() {
    if (state() == QProcess::NotRunning)
        return;
    ::kill(-static_cast<pid_t>(processId()), SIGKILL);
    waitForFinished(30000);
}

void ProcessusLie::setupChildProcess() {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A starter that ignores broken pipes must not pass that on.
    ::signal(SIGPIPE, SIG_DFL);
}
