/*
 * Runs a program as a child process with the machine folder in its environment, and reports the
 * CPU time, peak memory and exit code of the child. Lance converts every argument before fork. The
 * child points its standard streams at /dev/null and execs the program, while the parent waits
 * with wait4 to get the child's resource usage.
 */
#include "MesureProcessus.h"

#include <QByteArray>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void Execute(const std::vector<QByteArray>& mots, const QByteArray& machine) {
    const int vide = open("/dev/null", O_RDWR);
    // If /dev/null cannot be opened, the child keeps the parent's streams.
    if (vide >= 0) {
        dup2(vide, STDIN_FILENO);
        dup2(vide, STDOUT_FILENO);
        dup2(vide, STDERR_FILENO);
    }
    std::vector<char*> arguments;
    for (const QByteArray& mot : mots)
        arguments.push_back(const_cast<char*>(mot.constData()));
    arguments.push_back(nullptr);
    // Set only in the child, replacing any value inherited from the parent.
    setenv("VIRELINE_MACHINE", machine.constData(), 1);
    // execv takes the program path as given, with no PATH search; arguments[0] is both the path
    // and argv[0].
    execv(arguments[0], arguments.data());
    // Reached only when execv fails; the parent turns status 127 into an exception.
    _exit(127);
}

double Secondes(const timeval& temps) {
    return static_cast<double>(temps.tv_sec) + static_cast<double>(temps.tv_usec) / 1e6;
}

} // namespace

MesureProcessus::Mesure MesureProcessus::Lance(const QString& programme, const QStringList& arguments,
                                               const QString& machine) {
    // The byte strings are built before fork, so the child only reads them.
    std::vector<QByteArray> mots{programme.toLocal8Bit()};
    for (const QString& argument : arguments)
        mots.push_back(argument.toLocal8Bit());
    const QByteArray dossier = machine.toLocal8Bit();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork impossible");
    if (pid == 0)
        Execute(mots, dossier);
    int statut = 0;
    rusage usage{};
    if (wait4(pid, &statut, 0, &usage) != pid)
        throw std::runtime_error("attente impossible de " + programme.toStdString());
    Mesure mesure;
    // User plus system CPU time, not wall-clock time: 1.2 s user and 0.3 s system give 1.5.
    mesure.secondes = Secondes(usage.ru_utime) + Secondes(usage.ru_stime);
    // ru_maxrss is the child's peak resident size, which Linux reports in kilobytes.
    mesure.memoireKio = usage.ru_maxrss;
    // A child ended by a signal has no exit status and gets -1.
    mesure.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    // A program that itself exits with 127 is also reported as failing to start.
    if (mesure.code == 127)
        throw std::runtime_error("impossible de lancer " + programme.toStdString());
    return mesure;
}
