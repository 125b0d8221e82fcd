// enveloppe-thunderbird EXECUTABLE PRIVATE-FOLDER PROFILE
//
// What the machine starts for the client's Windows EXECUTABLE in a test: the
// real Thunderbird, headless on PROFILE, which writes no window on the machine's
// desktop. So the wrapper opens the client's window there while Thunderbird
// runs, and closes it once Thunderbird has ended, as the client itself would.
//
// The test that set it up reads Thunderbird's standard output from the FIFO
// of the private folder; the wrapper passes each line on, then says how
// Thunderbird ended. Once the test no longer holds that FIFO open, because it
// is done or has died, the wrapper kills Thunderbird and everything it started.
// It holds the private folder's lock while it lives, so that the test can wait
// for its end.
#include "Bureau.h"
#include "LancementThunderbird.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

int Ouvre(const QString& chemin, int options) {
    return ::open(QFile::encodeName(chemin).constData(), options | O_CLOEXEC, 0600);
}

// One write per line: a pipe takes up to PIPE_BUF bytes whole or not at all, so
// a line that the FIFO cannot take now, while the test is not reading, is lost
// whole and never cut.
void Transmets(int cordon, QByteArray ligne) {
    ligne.truncate(PIPE_BUF - 1);
    ligne += '\n';
    [[maybe_unused]] const ssize_t ecrits =
        ::write(cordon, ligne.constData(), static_cast<std::size_t>(ligne.size()));
}

// Passes on the complete lines of `lu`, and keeps the last one until it ends.
void TransmetsLignes(int cordon, QByteArray& lu) {
    for (int fin = lu.indexOf('\n'); fin >= 0; fin = lu.indexOf('\n')) {
        Transmets(cordon, lu.left(fin));
        lu.remove(0, fin + 1);
    }
}

// The test has closed the FIFO when writing to it is an error.
void TueAuDepartDuTest(int cordon, qint64 groupe) {
    std::thread([cordon, groupe] {
        pollfd attente{cordon, 0, 0};
        while (::poll(&attente, 1, -1) < 0 && errno == EINTR) {
        }
        ::kill(-static_cast<pid_t>(groupe), SIGKILL);
        ::_exit(1);
    }).detach();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 2;
    const QString executable = QString::fromLocal8Bit(argv[1]);
    const QString dossier = QString::fromLocal8Bit(argv[2]);
    const QString profil = QString::fromLocal8Bit(argv[3]);

    // Taken, or the FIFO without a reader: the test is over, nothing starts.
    const int verrou = Ouvre(dossier + '/' + LancementThunderbird::kVerrouEnveloppe, O_RDWR | O_CREAT);
    if (verrou < 0 || ::flock(verrou, LOCK_EX | LOCK_NB) != 0)
        return 1;
    const int cordon = Ouvre(dossier + '/' + LancementThunderbird::kCordon, O_WRONLY | O_NONBLOCK);
    if (cordon < 0)
        return 1;
    // A write once the test is gone fails; the watch on the FIFO then ends everything.
    ::signal(SIGPIPE, SIG_IGN);

    const HWND fenetre = Bureau::OuvreFenetre(QStringLiteral("MozillaWindowClass"), executable);
    if (fenetre == nullptr) {
        Transmets(cordon, "enveloppe-thunderbird : fenêtre non ouverte sur le bureau de la machine");
        return 1;
    }
    ProcessusLie thunderbird;
    try {
        LancementThunderbird::Demarre(thunderbird, dossier, profil, {});
    } catch (const std::runtime_error& e) {
        Transmets(cordon, QByteArray("enveloppe-thunderbird : ") + e.what());
        Bureau::FermeFenetre(fenetre);
        return 1;
    }
    TueAuDepartDuTest(cordon, thunderbird.processId());
    QByteArray lu;
    while (thunderbird.waitForReadyRead(-1)) {
        lu += thunderbird.readAllStandardOutput();
        TransmetsLignes(cordon, lu);
    }
    thunderbird.waitForFinished(-1);
    lu += thunderbird.readAllStandardOutput();
    TransmetsLignes(cordon, lu);
    if (!lu.isEmpty())
        Transmets(cordon, lu);

    Bureau::FermeFenetre(fenetre);
    // The last line must reach the test, which reads until it comes.
    ::fcntl(cordon, F_SETFL, ::fcntl(cordon, F_GETFL) & ~O_NONBLOCK);
    const int code = thunderbird.exitStatus() == QProcess::NormalExit ? thunderbird.exitCode() : -1;
    Transmets(cordon, LancementThunderbird::kFinEnveloppe + QByteArray::number(code));
    return 0;
}
