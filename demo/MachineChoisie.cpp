/*
 * Scoped selection: the constructor saves the current machine folder and elevation and then sets
 * new ones, and the destructor restores both.
 */
#include "MachineChoisie.h"

#include "Machine.h"
#include "Processus.h"

MachineChoisie::MachineChoisie(const QString& dossier, bool eleve)
    : dossierPrecedent(Machine::Dossier()), elevePrecedent(Processus::EstEleve()) {
    Machine::Choisis(dossier);
    // Elevation can only be added here, never dropped: a process that was already elevated stays
    // so.
    Processus::MetsEleve(eleve || elevePrecedent);
}

MachineChoisie::~MachineChoisie() {
    Machine::Choisis(dossierPrecedent);
    Processus::MetsEleve(elevePrecedent);
}
