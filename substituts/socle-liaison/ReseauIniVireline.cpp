#include "ReseauIniVireline.h"

#include "Machine.h"
#include "ReglagesMachine.h"

#include <iostream>

namespace {

const QString kMarque = QStringLiteral("reseau");

bool Existent() {
    return ReglagesMachine::DonneReglageAgent(kMarque) == QLatin1String("1");
}

} // namespace

ReseauIni* ReseauIniVireline::Instance(bool creer) {
    // The settings themselves live in the machine folder; the object only reads and writes them.
    static ReseauIni reseau;
    if (Existent())
        return &reseau;
    if (!creer)
        return nullptr;
    if (Machine::DossierAgent().isEmpty()) {
        std::cerr << "Réglages d’intégration : aucune machine n’est choisie\n";
        return nullptr;
    }
    ReglagesMachine::MetsReglageAgent(kMarque, QStringLiteral("1"));
    return &reseau;
}
