/*
 * Drives the elevated helper as a child process over its standard input and output. Demarre starts
 * it and waits for its ready line, Echange writes one request line and reads one reply line, and
 * LisLigne gathers output in recu until a line feed comes or the delay runs out. Each failure
 * after a successful start goes through Arrete, which clears pret so that later exchanges are
 * refused without writing anything. The destructor first lets the helper end by closing its input,
 * and kills it only when it has not ended within kAttenteFinMs.
 */
#include "ClientAuxiliaireEleve.h"

#include "MessagesAuxiliaire.h"
#include "TexteAgent.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <algorithm>

namespace {

// Ten seconds, used both for a helper to end once its input is closed and for a killed helper to
// be reaped.
constexpr int kAttenteFinMs = 10000;

} // namespace

ClientAuxiliaireEleve::ClientAuxiliaireEleve(const ParametresAuxiliaire& parametres_, std::ostream& erreurs_)
    : parametres(parametres_), erreurs(erreurs_) {
    // A write error is only recorded here; Echange reads the flag to tell a request that reached
    // the pipe from one that did not.
    QObject::connect(&processus, &QProcess::errorOccurred, [this](QProcess::ProcessError erreur) {
        if (erreur == QProcess::WriteError)
            ecritureRatee = true;
    });
}

ClientAuxiliaireEleve::~ClientAuxiliaireEleve() {
    if (processus.state() == QProcess::NotRunning)
        return;
    // Closing the input tells the helper to end; killing it is only the fallback once
    // kAttenteFinMs has passed.
    processus.closeWriteChannel();
    if (!processus.waitForFinished(kAttenteFinMs))
        Arrete();
}

bool ClientAuxiliaireEleve::Demarre() {
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // Only this variable is added; the rest of this process's environment is passed on to the
    // helper as it is.
    environnement.insert(QStringLiteral("VIRELINE_ELEVE"), QStringLiteral("1"));
    processus.setProcessEnvironment(environnement);
    // Only standard output is read for replies; the helper's messages on standard error go
    // straight to the agent's own.
    processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processus.start(parametres.programme,
                    parametres.arguments + QStringList{QStringLiteral("auxiliaire-eleve")});
    if (!processus.waitForStarted(parametres.delaiDemarrageMs)) {
        erreurs << TexteAgent("Auxiliaire élevé : démarrage impossible (%1)")
                       .arg(processus.errorString())
                       .toStdString()
                << '\n';
        return false;
    }
    std::string ligne;
    // The first line must be exactly the ready message; any other first line, or none within the
    // start delay, counts as a failed start.
    if (!LisLigne(ligne, parametres.delaiDemarrageMs) || ligne != MessagesAuxiliaire::kPret) {
        erreurs << TexteAgent("Auxiliaire élevé : il n’a pas pu préparer ses intégrations ; les étapes qui "
                              "demandent des droits d’administrateur échoueront")
                       .toStdString()
                << '\n';
        Arrete();
        return false;
    }
    pret = true;
    return true;
}

std::string ClientAuxiliaireEleve::Echange(const std::string& ligne) {
    // pret is cleared here too, so that a helper that died on its own is refused later requests
    // just like one stopped by Arrete.
    if (!pret || processus.state() != QProcess::Running) {
        erreurs << TexteAgent("Auxiliaire élevé : absent ; la requête n’est pas transmise").toStdString()
                << '\n';
        pret = false;
        return {};
    }
    // A request that does not reach the helper would be waited for in vain.
    processus.write(QByteArray::fromStdString(ligne + '\n'));
    // waitForBytesWritten can return false when the data was already flushed before the call; an
    // empty write buffer with no recorded write error is then taken as sent.
    const bool ecrite = processus.waitForBytesWritten(parametres.delaiReponseMs) ||
                        (processus.bytesToWrite() == 0 && !ecritureRatee);
    if (!ecrite) {
        erreurs << TexteAgent(
                       "Auxiliaire élevé : la requête n’a pas pu lui être transmise (%1) ; il est arrêté")
                       .arg(processus.errorString())
                       .toStdString()
                << '\n';
        Arrete();
        return {};
    }
    std::string reponse;
    if (LisLigne(reponse, parametres.delaiReponseMs))
        return reponse;
    // A failed read while the process is gone means the helper died; otherwise the reply delay ran
    // out, and stopping the helper means no later request is sent to it.
    if (processus.state() == QProcess::NotRunning)
        erreurs << TexteAgent("Auxiliaire élevé : il s’est arrêté sans répondre").toStdString() << '\n';
    else
        erreurs << TexteAgent("Auxiliaire élevé : pas de réponse en %1 s ; il est arrêté")
                       .arg(parametres.delaiReponseMs / 1000.0)
                       .toStdString()
                << '\n';
    Arrete();
    return {};
}

bool ClientAuxiliaireEleve::LisLigne(std::string& ligne, int delaiMs) {
    QElapsedTimer chrono;
    chrono.start();
    for (;;) {
        // Bytes after the first line feed stay in recu for the next call, so a second line that
        // came in the same chunk is not lost.
        recu += processus.readAllStandardOutput();
        const int fin = recu.indexOf('\n');
        if (fin >= 0) {
            ligne = recu.left(fin).toStdString();
            recu.remove(0, fin + 1);
            return true;
        }
        // The delay covers the whole read, not each wait: with 120000 ms allowed and 119990 ms
        // spent, only 10 ms remain for the next wait.
        const qint64 reste = delaiMs - chrono.elapsed();
        if (reste <= 0 || processus.state() == QProcess::NotRunning)
            return false;
        // A helper that closed its output without ending must not make this loop spin.
        if (!processus.waitForReadyRead(static_cast<int>(reste)) && processus.state() == QProcess::Running)
            processus.waitForFinished(static_cast<int>(std::min<qint64>(reste, 50)));
    }
}

void ClientAuxiliaireEleve::Arrete() {
    // Cleared first, so that Echange refuses later requests even when the process had already
    // ended.
    pret = false;
    if (processus.state() == QProcess::NotRunning)
        return;
    processus.kill();
    processus.waitForFinished(kAttenteFinMs);
}
