/*
 * Finds, starts and waits for the programs on both sides of a comparison. Manque checks, before
 * any run, that wine64, a ready prefix and both Windows programs exist. Lance is the only place a
 * process is started: it sets its environment, closes its input, waits, and kills it past
 * kLimiteMs; the two public launchers differ only in the program and environment they hand it.
 * Echec then turns the Sortie into the text an assertion shows, empty on success.
 */
#include "ProgrammesWine.h"

#include "MachineDeTest.h"

#include <QFileInfo>
#include <QProcess>

QString ProgrammesWine::Manque() {
    const QString wine = QStringLiteral(WINE64);
    // An empty path and a path that is not executable both count as wine64 missing.
    if (wine.isEmpty() || !QFileInfo(wine).isExecutable())
        return QStringLiteral("wine64 absent (scripts/prepare wine)");
    const QString prefixe = qEnvironmentVariable("WINEPREFIX");
    // A prefix counts as ready only once its system.reg exists; with WINEPREFIX unset the message
    // shows an empty value.
    if (prefixe.isEmpty() || !QFileInfo(prefixe + QStringLiteral("/system.reg")).isFile())
        return QStringLiteral("pas de préfixe Wine prêt (WINEPREFIX=%1) : lancer ces tests par ctest, "
                              "qui le crée d’abord")
            .arg(prefixe);
    // The first of the two Windows programs found missing is the one named in the message.
    for (const QString& nom : {QStringLiteral("ScenariosRegistre"), QStringLiteral("LecteurRessources")}) {
        if (!QFileInfo(ProgrammeWindows(nom)).isFile())
            return QStringLiteral("%1 n’est pas construit : x86_64-w64-mingw32-g++-posix absent "
                                  "(scripts/prepare wine)")
                .arg(ProgrammeWindows(nom));
    }
    return {};
}

QString ProgrammesWine::ProgrammeWindows(const QString& nom) {
    return QStringLiteral(PROGRAMMES_WINDOWS "/") + nom + QStringLiteral(".exe");
}

QString ProgrammesWine::CheminWindows(const QString& hote) {
    // A relative path is made absolute first so that it starts at the root: /tmp/a.reg becomes
    // Z:\tmp\a.reg.
    QString chemin = QFileInfo(hote).absoluteFilePath();
    chemin.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("Z:") + chemin;
}

ProgrammesWine::Sortie ProgrammesWine::Lance(const QString& programme, const QStringList& arguments,
                                             const QProcessEnvironment& environnement) {
    QProcess processus;
    processus.setProcessEnvironment(environnement);
    processus.start(programme, arguments);
    Sortie sortie;
    // A process that never started keeps termine false and code -1, with Qt's error text as its
    // errors.
    if (!processus.waitForStarted(kLimiteMs)) {
        sortie.erreurs = processus.errorString().toUtf8();
        return sortie;
    }
    // Closing input lets a program that reads it see its end instead of waiting out the limit.
    processus.closeWriteChannel();
    // A crash counts as not ended by itself, the same as a timeout.
    sortie.termine = processus.waitForFinished(kLimiteMs) && processus.exitStatus() == QProcess::NormalExit;
    if (!sortie.termine) {
        // The killed process is waited for so that it does not stay running; whatever it wrote so
        // far is still read below.
        processus.kill();
        processus.waitForFinished(kLimiteMs);
    }
    // After a kill or crash this code is not the program's own, which is why Echec looks at
    // termine before code.
    sortie.code = processus.exitCode();
    sortie.sortie = processus.readAllStandardOutput();
    sortie.erreurs = processus.readAllStandardError();
    return sortie;
}

ProgrammesWine::Sortie ProgrammesWine::LanceSousWine(const QString& programme, const QStringList& arguments) {
    // The program becomes wine64's first argument, and the whole environment, WINEPREFIX included,
    // passes unchanged.
    return Lance(QStringLiteral(WINE64), QStringList{programme} + arguments,
                 QProcessEnvironment::systemEnvironment());
}

ProgrammesWine::Sortie ProgrammesWine::LanceSurMachine(const QString& programme, const QStringList& arguments,
                                                       const QString& machine) {
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // The machine folder and elevation reach the Linux program only through these two variables.
    environnement.insert(QStringLiteral("VIRELINE_MACHINE"), machine);
    environnement.insert(QStringLiteral("VIRELINE_ELEVE"), QStringLiteral("1"));
    return Lance(Binaire(programme), arguments, environnement);
}

QString ProgrammesWine::Echec(const Sortie& sortie) {
    // The limit shows in whole seconds: 120 for a kLimiteMs of 120000.
    if (!sortie.termine)
        return QStringLiteral("arrêté au bout de %1 s, ou n’a pas démarré : %2")
            .arg(kLimiteMs / 1000)
            .arg(QString::fromUtf8(sortie.erreurs));
    if (sortie.code != 0)
        return QStringLiteral("code de sortie %1 : %2")
            .arg(sortie.code)
            .arg(QString::fromUtf8(sortie.erreurs));
    return {};
}
