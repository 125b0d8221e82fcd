#pragma once
// An add or removal run of one integration, as the agent drives it: presence and
// version, whether there is anything to do, the prerequisite batch (in the
// elevated helper), then every visible step in order. A step that stays
// unfinished shows its instruction; the user chooses its main button, which
// performs it again, or ignores the integration, or quits. A user who is there
// is also led back to the step that the final check finds unfinished, since
// the client started by a step may change what it left.

#include "ErreurAgent.h"
#include "IIntegrationLogiciel.h"
#include "Impression.h"
#include "Interlocuteur.h"
#include "PageInstructions.h"
#include "ServiceHoteAgent.h"

#include <QString>
#include <optional>
#include <vector>

class ExecutionIntegration {
public:
    enum Sens { Ajout, Retrait };

    // With `fichierHtml`, every instruction shown is written there as an HTML page too.
    ExecutionIntegration(IIntegrationLogiciel& integration, ServiceHoteAgent& service,
                         Interlocuteur& interlocuteur, Impression& impression,
                         const QString& fichierHtml = QString());

    // Reussite when the connector counts as added (removed) at the end, Inachevee
    // otherwise: software absent, integration abandoned, a step waiting for the
    // user, ignored or quit, prerequisites not performed.
    CodeSortie Effectue(Sens sens);

private:
    CodeSortie Deroule();
    // Every step in order, then the final check; a user who is there is led
    // back to an earlier step found unfinished again.
    CodeSortie Parcours();

    enum Issue { Reussie, Reculee, EnAttente, Ignoree, Quittee, SansInstruction };

    Issue EffectueEtape(std::size_t rang);
    // Back to a step that was done but is found unfinished: its instruction for another try.
    Issue ReprendsEtape(std::size_t rang);
    // From the step's first result on, until it is done, an earlier step is
    // found unfinished (Reculee, to `rangRetour`) or the user stops.
    Issue AccompagneEtape(std::size_t rang, const QString& annonce, bool reussie);
    void MontreInstruction(const QString& annonce, const InstructionEtapeIntegration& instruction);
    CodeSortie Arrete(Issue issue);
    // EstIntegrationInstallee or EstIntegrationDesinstallee.
    bool EstFaite(UniChaine& message);
    // The first visible step that the final check asks and finds unfinished.
    std::optional<std::size_t> EtapeInachevee();
    // That step, when it comes before `rang` and a user is there to be led
    // back to it; says so with the final check's `message`.
    std::optional<std::size_t> Retour(std::size_t rang, const UniChaine& message);
    // The causes of failure journaled since `depuis` and not shown yet, one line
    // each, after `entete`.
    void AfficheCauses(qint64 depuis, const QString& entete);
    CodeSortie Conclus(bool faite, const UniChaine& message);

    IIntegrationLogiciel& integration;
    ServiceHoteAgent& service;
    Interlocuteur& interlocuteur;
    Impression& impression;
    std::ostream& sortie;
    QString fichierHtml;
    std::optional<PageInstructions> page;
    bool ajout = true;
    ListeEtapes etapes;
    std::size_t rangRetour = 0;
    qint64 debutExecution = 0;
    qint64 debutEtape = 0;
    std::vector<QString> causesAffichees;
};
