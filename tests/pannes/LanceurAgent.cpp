/*
 * Runs the agent program as a child process and collects what it printed. Each public method
 * builds an environment from EnvironnementPropre, adds its own variables and hands it to Execute.
 * Execute starts the program with "--langue fr" placed before the caller's arguments and kills its
 * whole process group on timeout. Resume turns the Execution that comes back into a short line for
 * error messages.
 */
#include "LanceurAgent.h"

#include <QProcess>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The agent leads a process group of its own, which its elevated helper joins:
// a run stopped for taking too long leaves nothing behind that could still
// write into the machine while the next command runs.
class ProcessusGroupe : public QProcess {
protected:
    // Runs in the child between fork and exec. setpgid(0, 0) makes the child's group id equal to
    // its own pid, which Execute relies on when it signals minus that pid.
    void setupChildProcess() override { ::setpgid(0, 0); }
};

// What the caller's environment could add to a run: another machine, a fault,
// a language.
QProcessEnvironment EnvironnementPropre() {
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // Removing the language variables leaves "--langue fr" as the only language setting. Removing
    // LD_PRELOAD and the PANNE_ variables means only LanceEnPanne ever sets them.
    for (const char* variable :
         {"LD_PRELOAD", "VIRELINE_MACHINE", "VIRELINE_ELEVE", "PANNE_PROCESSUS", "PANNE_SORTE", "PANNE_RANG",
          "PANNE_RELEVE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environnement.remove(QString::fromLatin1(variable));
    return environnement;
}

} // namespace

QString Resume(const Execution& execution) {
    if (execution.delaiDepasse)
        return QStringLiteral("ne finit pas en %1 s : arrêté avec son auxiliaire")
            .arg(LanceurAgent::kDelaiMs / 1000);
    const QString erreurs = execution.erreurs.trimmed();
    // The first stderr line is preferred. When stderr is empty, the last stdout line is used; it
    // is trimmed first, so trailing newlines do not leave it blank.
    const QString ligne = erreurs.isEmpty() ? execution.sortie.trimmed().section(QLatin1Char('\n'), -1)
                                            : erreurs.section(QLatin1Char('\n'), 0, 0);
    // Any negative code is reported as a signal, which also covers the -1 that Execute leaves when
    // the program did not start.
    const QString code = execution.code < 0 ? QStringLiteral("s’arrête sur un signal")
                                            : QStringLiteral("finit avec le code %1").arg(execution.code);
    return ligne.isEmpty() ? code : code + QStringLiteral(" (") + ligne.trimmed() + QLatin1Char(')');
}

LanceurAgent::LanceurAgent(const QString& programme_, const QString& injection_)
    : programme(programme_), injection(injection_) {}

Execution LanceurAgent::Lance(const QString& machine, const QStringList& arguments) const {
    QProcessEnvironment environnement = EnvironnementPropre();
    environnement.insert(QStringLiteral("VIRELINE_MACHINE"), machine);
    return Execute(environnement, arguments);
}

Execution LanceurAgent::LanceEnPanne(const QString& machine, const QStringList& arguments, const Panne& panne,
                                     const QString& releve) const {
    QProcessEnvironment environnement = EnvironnementPropre();
    environnement.insert(QStringLiteral("VIRELINE_MACHINE"), machine);
    environnement.insert(QStringLiteral("LD_PRELOAD"), injection);
    environnement.insert(QStringLiteral("PANNE_RELEVE"), releve);
    environnement.insert(QStringLiteral("PANNE_RANG"), QString::number(panne.rang));
    if (panne.rang > 0) {
        environnement.insert(QStringLiteral("PANNE_PROCESSUS"), panne.processus);
        environnement.insert(QStringLiteral("PANNE_SORTE"), panne.sorte);
    }
    return Execute(environnement, arguments);
}

Execution LanceurAgent::LanceSansMachine(const QString& donnees, const QStringList& arguments) const {
    QProcessEnvironment environnement = EnvironnementPropre();
    environnement.insert(QStringLiteral("XDG_DATA_HOME"), donnees);
    return Execute(environnement, arguments);
}

Execution LanceurAgent::Execute(const QProcessEnvironment& environnement,
                                const QStringList& arguments) const {
    ProcessusGroupe agent;
    agent.setProcessEnvironment(environnement);
    agent.start(programme, QStringList{QStringLiteral("--langue"), QStringLiteral("fr")} + arguments);
    // Closing stdin right after start gives the agent end-of-file on any read, so it cannot wait
    // for an answer.
    agent.closeWriteChannel();
    Execution execution;
    if (!agent.waitForStarted(kDelaiMs)) {
        execution.erreurs = QStringLiteral("%1 ne démarre pas : %2").arg(programme, agent.errorString());
        return execution;
    }
    if (!agent.waitForFinished(kDelaiMs)) {
        execution.delaiDepasse = true;
        // The negative pid reaches the whole group, helper included. agent.kill() only reaches the
        // agent itself and is the fallback if the group signal fails.
        if (::kill(-static_cast<pid_t>(agent.processId()), SIGKILL) != 0)
            agent.kill();
        // Waits without a limit after the kill, so the exit status and the buffered output read
        // below are final.
        agent.waitForFinished(-1);
    }
    // A timed-out or crashed run keeps code -1, so 0 can only come from a normal exit with status
    // 0.
    if (!execution.delaiDepasse && agent.exitStatus() == QProcess::NormalExit)
        execution.code = agent.exitCode();
    execution.sortie = QString::fromUtf8(agent.readAllStandardOutput());
    execution.erreurs = QString::fromUtf8(agent.readAllStandardError());
    return execution;
}
