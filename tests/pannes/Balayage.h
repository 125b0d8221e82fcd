#pragma once
// One run of a scenario on a fresh copy of its machine with one call failed,
// then what it leaves: a success announced for work not done, a store damaged,
// a step said done whose effect is not on disk; then the recovery a user would
// try (the same command again, after lifting the abandonment when the agent
// asks), which must reach the goal and leave no temporary file behind.

#include "Constats.h"
#include "LanceurAgent.h"

#include <QString>
#include <QStringList>
#include <map>
#include <ostream>

struct Tache {
    const Scenario* scenario = nullptr;
    Panne panne;
};

struct Bilan {
    // The call really failed: a rank past the calls of this run fails nothing.
    bool injectee = false;
    // The path of the failed call, from the machine's root; "tube" for a pipe.
    QString chemin;
    bool delaiDepasse = false;
    bool fausseReussite = false;
    bool stockageAbime = false;
    bool repriseRatee = false;
    bool etapeSansEcriture = false;
    // The sweep itself could not do its work (a copy that failed).
    bool incident = false;
    // What went wrong, in the order it was found.
    QStringList constats;
    QStringList etapesInconnues;

    bool EnDefaut() const {
        return delaiDepasse || fausseReussite || stockageAbime || repriseRatee || etapeSansEcriture ||
               incident;
    }
};

// How many calls of each kind each process made: processus → sorte → nombre.
using Nombres = std::map<QString, std::map<QString, long>>;

class Balayage {
public:
    Balayage(const LanceurAgent& lanceur, const Reference& reference, const QString& travail);

    // Counts the calls of a run of the scenario with nothing failed, and checks
    // that run as a faulty one is checked: false with `erreur` when it does not
    // pass, since the sweep would then blame the faults for it.
    bool Compte(const Scenario& scenario, Nombres& nombres, QString& erreur) const;
    // One faulty run and its recovery, in a folder of its own named by `numero`;
    // with `recit`, what the agent printed and the injection's record go there,
    // and the folder stays.
    Bilan Execute(const Tache& tache, int numero, std::ostream* recit = nullptr) const;

private:
    // Empty when the command's goal holds on the machine, else what is missing.
    QString EcartAuBut(const Scenario& scenario, const QString& machine, const QString& brouillon) const;
    // Empty when the recovery reaches the goal, else how it failed.
    QString Reprends(const Scenario& scenario, const QString& machine, const QString& brouillon,
                     std::ostream* recit) const;

    const LanceurAgent& lanceur;
    const Reference& reference;
    QString travail;
};
