#include "ChoixMachine.h"

#include "ErreurAgent.h"
#include "Machine.h"

#include <QDir>
#include <QFileInfo>

#ifdef AVEC_MACHINE_DEMO
#include "MachineDemo.h"

#include <QStandardPaths>
#include <iostream>
#endif

namespace ChoixMachine {

namespace {

// The one place where the agent makes its demo machine.
QString MachineDemoParDefaut() {
#ifdef AVEC_MACHINE_DEMO
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/vireline/machine-demo");
    // Made once; later commands go on with the same machine.
    if (!QFileInfo::exists(dossier)) {
        try {
            MachineDemo::Cree(dossier);
        } catch (const std::exception& e) {
            throw ErreurAgent(std::string("la machine de démonstration n’a pas pu être créée : ") + e.what(),
                              Inachevee);
        }
        std::cerr << "Machine de démonstration créée : " << dossier.toStdString() << '\n';
    }
    return dossier;
#else
    throw ErreurAgent("aucune machine n’est donnée : indiquez son dossier avec --machine DOSSIER "
                      "(ou la variable VIRELINE_MACHINE)");
#endif
}

} // namespace

QString Choisis(const QString& option) {
    QString dossier = option;
    if (dossier.isEmpty())
        dossier = qEnvironmentVariable("VIRELINE_MACHINE");
    if (dossier.isEmpty())
        dossier = MachineDemoParDefaut();
    if (!QFileInfo(dossier).isDir())
        throw ErreurAgent(("le dossier de la machine n’existe pas : " + dossier).toStdString());
    dossier = QDir(dossier).absolutePath();
    Machine::Choisis(dossier);
    qputenv("VIRELINE_MACHINE", dossier.toLocal8Bit());
    return dossier;
}

} // namespace ChoixMachine
