// A process that dies in the middle of an integration's initialisation, as an
// agent killed there would: AideInitialisation <machine folder> <hook to die in>.
#include "IntegrationDeTest.h"
#include "Machine.h"

#include <QCoreApplication>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage : AideInitialisation <dossier machine> <point d’arrêt>\n";
        return 2;
    }
    Machine::Choisis(QString::fromLocal8Bit(argv[1]));
    const std::string arret = argv[2];
    IntegrationDeTest integration("Thunderbird.Multiversions.x86", nullptr);
    integration.dansChaqueHook = [&](const std::string& hook) {
        if (hook == arret)
            std::_Exit(3);
    };
    integration.Initialise();
    return 0;
}
