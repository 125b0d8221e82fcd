#pragma once
// An add or removal run of one integration, as the agent drives it: presence and
// version, whether there is anything to do, the prerequisite batch (in the
// elevated helper), then every visible step in order. A step that stays
// unfinished shows its instruction; the user chooses its main button, which
// performs it again, or ignores the integration, or quits.

#include "ErreurAgent.h"
#include "IIntegrationLogiciel.h"
#include "Impression.h"
#include "Interlocuteur.h"
#include "ServiceHoteAgent.h"

#include <QString>
#include <vector>

class ExecutionIntegration {
public:
    enum Sens { Ajout, Retrait };

    ExecutionIntegration(IIntegrationLogiciel& integration, ServiceHoteAgent& service,
                         Interlocuteur& interlocuteur, Impression& impression);

    // Reussite when the connector counts as added (removed) at the end, Inachevee
    // otherwise: software absent, integration abandoned, a step waiting for the
    // user, ignored or quit, prerequisites not performed.
    CodeSortie Effectue(Sens sens);

private:
    CodeSortie Deroule();

    enum Issue { Reussie, EnAttente, Ignoree, Quittee, SansInstruction };

    Issue EffectueEtape(IEtapeIntegration& etape, std::size_t rang, std::size_t nombre);
    // EstIntegrationInstallee or EstIntegrationDesinstallee.
    bool EstFaite(UniChaine& message);
    // The causes of failure journaled since `depuis` and not shown yet, one line
    // each, as causes or, when the run went on, as warnings.
    void AfficheCauses(qint64 depuis, bool attention = false);
    CodeSortie Termine();

    IIntegrationLogiciel& integration;
    ServiceHoteAgent& service;
    Interlocuteur& interlocuteur;
    Impression& impression;
    std::ostream& sortie;
    bool ajout = true;
    qint64 debutExecution = 0;
    std::vector<QString> causesAffichees;
};
