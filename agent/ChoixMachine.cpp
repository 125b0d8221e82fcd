/*
 * Finds the machine folder: the --machine option, then VIRELINE_MACHINE, then the demo machine in
 * builds with AVEC_MACHINE_DEMO. Candidat only proposes a folder, so the language can be applied
 * before parsing. Choisis checks that the folder is a machine, makes it absolute, records it with
 * Machine and exports it in the environment. Without the demo build a missing machine is an error,
 * and DossierDemo is empty.
 */
#include "ChoixMachine.h"

#include "ErreurAgent.h"
#include "FichiersHote.h"
#include "Machine.h"
#include "TexteAgent.h"

#include <QDir>
#include <QFileInfo>

#ifdef AVEC_MACHINE_DEMO
#include "MachineDemo.h"

#include <QStandardPaths>
#include <iostream>
#endif

namespace ChoixMachine {

namespace {

QString DossierDemo() {
#ifdef AVEC_MACHINE_DEMO
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vireline/machine-demo");
#else
    // An empty result makes the demo test in Candidat always fail.
    return {};
#endif
}

// The one place where the agent makes its demo machine.
QString MachineDemoParDefaut() {
#ifdef AVEC_MACHINE_DEMO
    const QString dossier = DossierDemo();
    // Made once; later commands go on with the same machine.
    if (!QFileInfo::exists(dossier)) {
        try {
            MachineDemo::Cree(dossier);
        } catch (const std::exception& e) {
            throw ErreurAgent(TexteAgent("la machine de démonstration n’a pas pu être créée : %1")
                                  .arg(QString::fromUtf8(e.what()))
                                  .toStdString(),
                              Inachevee);
        }
        // Written straight to std::cerr, since no agent stream is passed down to here.
        std::cerr << TexteAgent("Machine de démonstration créée : %1").arg(dossier).toStdString() << '\n';
    }
    return dossier;
#else
    throw ErreurAgent(TexteAgent("aucune machine n’est donnée : indiquez son dossier avec --machine DOSSIER "
                                 "(ou la variable VIRELINE_MACHINE)")
                          .toStdString());
#endif
}

} // namespace

QString Candidat(const QString& option) {
    if (!option.isEmpty())
        return option;
    const QString variable = qEnvironmentVariable("VIRELINE_MACHINE");
    if (!variable.isEmpty())
        return variable;
    const QString demo = DossierDemo();
    // The demo folder is proposed only if it already exists. Candidat never creates it.
    return !demo.isEmpty() && QFileInfo::exists(demo) ? demo : QString();
}

bool EstDossierMachine(const QString& dossier) {
    // Whatever they are: a registry folder or settings file that cannot be read
    // is the machine's damage, said as such once the machine is checked.
    return FichiersHote::SorteDe(dossier + QStringLiteral("/registre")) != FichiersHote::Absente ||
           FichiersHote::SorteDe(dossier + QStringLiteral("/machine.ini")) != FichiersHote::Absente;
}

QString Choisis(const QString& option) {
    QString dossier = option;
    if (dossier.isEmpty())
        dossier = qEnvironmentVariable("VIRELINE_MACHINE");
    if (dossier.isEmpty())
        dossier = MachineDemoParDefaut();
    const QFileInfo info(dossier);
    if (!info.exists())
        throw ErreurAgent(
            TexteAgent("le dossier de la machine n’existe pas : %1").arg(dossier).toStdString());
    if (!info.isDir())
        throw ErreurAgent(
            TexteAgent("la machine doit être un dossier, et %1 n’en est pas un").arg(dossier).toStdString());
    // This refusal happens before anything is written in the folder.
    if (!EstDossierMachine(dossier))
        throw ErreurAgent(TexteAgent("%1 n’est pas un dossier de machine : il ne tient ni registre/ ni "
                                     "machine.ini ; rien n’y est écrit")
                              .arg(dossier)
                              .toStdString());
    // The path is made absolute before it is recorded. Exporting it means a child process launched
    // later, such as the helper, finds the same machine.
    dossier = QDir(dossier).absolutePath();
    Machine::Choisis(dossier);
    qputenv("VIRELINE_MACHINE", dossier.toLocal8Bit());
    return dossier;
}

} // namespace ChoixMachine
