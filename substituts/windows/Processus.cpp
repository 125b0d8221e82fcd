/*
 * Keeps the elevation flag in one atomic shared by both functions; it is read from the environment
 * on first use, unless MetsEleve has set it first.
 */
#include "Processus.h"

#include <QString>
#include <atomic>

namespace Processus {

namespace {

std::atomic<int>& Etat() {
    // -1: not read yet from the environment.
    static std::atomic<int> etat{-1};
    return etat;
}

} // namespace

bool EstEleve() {
    int etat = Etat().load();
    if (etat < 0) {
        etat = qEnvironmentVariable("VIRELINE_ELEVE") == QLatin1String("1") ? 1 : 0;
        Etat().store(etat);
    }
    return etat == 1;
}

void MetsEleve(bool eleve) {
    Etat().store(eleve ? 1 : 0);
}

} // namespace Processus
