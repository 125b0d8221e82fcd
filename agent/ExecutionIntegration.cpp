/*
 * Carries out one add or removal of a connector from the command line. Effectue records where the
 * journal stands, then Deroule checks abandonment, the software's presence and whether the work is
 * already done, runs the prerequisites through the service, and hands the steps to Parcours. A
 * step that does not succeed at once goes through AccompagneEtape, which shows its instruction,
 * asks the user and tries again; after a user action, or at the end, a failing earlier step can
 * send the walk back to it. Journal positions taken at each stage let failures logged since then
 * be shown, each only once.
 */
#include "ExecutionIntegration.h"

#include "DocumentHtml.h"
#include "JournalAbs.h"
#include "TexteAgent.h"
#include "VerificationMachine.h"

#include <algorithm>

namespace {

std::string Texte(const QString& texte) {
    return texte.toStdString();
}

// Ranks are shown from 1: the first of five steps is announced "[1/5] " followed by its title.
QString Annonce(IEtapeIntegration& etape, std::size_t rang, std::size_t nombre) {
    return QStringLiteral("[%1/%2] ").arg(rang).arg(nombre) + etape.DonneTitre().DonneQString();
}

} // namespace

ExecutionIntegration::ExecutionIntegration(IIntegrationLogiciel& integration_, ServiceHoteAgent& service_,
                                           Interlocuteur& interlocuteur_, Impression& impression_,
                                           const QString& fichierHtml_)
    : integration(integration_), service(service_), interlocuteur(interlocuteur_), impression(impression_),
      sortie(impression_.Flux()), fichierHtml(fichierHtml_) {}

// The journal size marks where this run's entries begin, so that later reads of failures ignore
// older ones.
CodeSortie ExecutionIntegration::Effectue(Sens sens) {
    ajout = sens == Ajout;
    debutExecution = Journal::Taille();
    const CodeSortie code = Deroule();
    // A failure that did not stop the run is still the user's to know.
    AfficheCauses(debutExecution, TexteAgent("  Attention : "));
    // A page was asked for, but no step showed an instruction, so no page was made.
    if (!fichierHtml.isEmpty() && !page)
        sortie << Texte(TexteAgent("Aucune instruction n’a été montrée : la page HTML n’est pas écrite."))
               << '\n';
    return code;
}

CodeSortie ExecutionIntegration::Deroule() {
    const UniChaine nom = integration.DonneNomAffichage();
    sortie << Texte(
                  (ajout ? TexteAgent("Ajout du connecteur à %1") : TexteAgent("Retrait du connecteur de %1"))
                      .arg(nom.DonneQString()))
           << '\n';
    // An abandoned integration has discovered nothing, not even its software.
    if (integration.EstIntegrationAbandonnee()) {
        sortie << "  "
               << Texte(TexteAgent("L’intégration est abandonnée ; levez l’abandon avec « lift %1 ».")
                            .arg(integration.DonneNomApplication().DonneQString()))
               << '\n';
        return Inachevee;
    }
    // Nothing is changed when the software is missing; the run ends as incomplete.
    if (!integration.LogicielEstPresent()) {
        sortie << "  " << Texte(TexteAgent("%1 est absent de cette machine.").arg(nom.DonneQString()))
               << '\n';
        return Inachevee;
    }
    sortie << "  "
           << Texte(TexteAgent("Version du logiciel : %1")
                        .arg(integration.DonneVersionLogiciel().DonneQString()))
           << '\n';
    UniChaine message;
    // The check already passes, so prerequisites and steps are skipped and the helper is not
    // started.
    if (EstFaite(message)) {
        sortie << "  "
               << Texte(ajout ? TexteAgent("Le connecteur est déjà ajouté.")
                              : TexteAgent("Le connecteur est déjà retiré."))
               << '\n';
        return Reussite;
    }
    if (!message.EstVide())
        sortie << "  " << message << '\n';
    // The helper builds its own integrations only now, once this process holds no run marker.
    service.DemarreAuxiliaire();
    sortie << "  " << Texte(TexteAgent("Prérequis… ")) << std::flush;
    // Marks the journal so that only causes logged by the prerequisites are shown under their
    // heading.
    const qint64 debutPrerequis = Journal::Taille();
    if (!service.EffectuePrerequis(integration.DonneIdentifiant(), ajout)) {
        sortie << Texte(TexteAgent("inachevés.")) << '\n';
        AfficheCauses(debutPrerequis, TexteAgent("  Cause : "));
        return Inachevee;
    }
    sortie << Texte(TexteAgent("effectués.")) << '\n';

    // Fills the member etapes; Parcours and EtapeInachevee index into this list by rank.
    ajout ? integration.DonneEtapesAjout(etapes) : integration.DonneEtapesSuppression(etapes);
    return Parcours();
}

// Walks the steps by rank, a null entry counting as done. At the end the final check decides; when
// it fails and an earlier step no longer verifies, the walk resumes there, and the resumed step is
// not run again but treated as unfinished, so its instruction comes at once. Example: with four
// steps, a failed final check and a failing step at rank 1 send the walk back to rank 1, announced
// "[2/4]".
CodeSortie ExecutionIntegration::Parcours() {
    std::size_t rang = 0;
    bool reprise = false;
    for (;;) {
        if (rang == etapes.size()) {
            UniChaine message;
            const bool faite = EstFaite(message);
            // Retour looks back only when the final check fails; when there is nothing to go back
            // to, Conclus reports the check's result.
            const std::optional<std::size_t> retour = faite ? std::nullopt : Retour(rang, message);
            if (!retour)
                return Conclus(faite, message);
            rang = *retour;
            reprise = true;
            continue;
        }
        const Issue issue = !etapes[rang] ? Reussie : reprise ? ReprendsEtape(rang) : EffectueEtape(rang);
        if (issue == Reculee) {
            rang = rangRetour;
            reprise = true;
            continue;
        }
        // Any issue other than Reussie or Reculee ends the run.
        if (issue != Reussie)
            return Arrete(issue);
        ++rang;
        reprise = false;
    }
}

CodeSortie ExecutionIntegration::Arrete(Issue issue) {
    switch (issue) {
    case EnAttente:
        sortie << Texte(TexteAgent("L’étape attend l’utilisateur : relancez la commande une fois fait."))
               << '\n';
        break;
    case Ignoree:
        sortie << Texte(TexteAgent("Intégration ignorée.")) << '\n';
        break;
    case Quittee:
        sortie << Texte(TexteAgent("Exécution interrompue.")) << '\n';
        break;
    case SansInstruction:
        sortie << Texte(TexteAgent("L’étape n’a pas abouti et ne donne aucune instruction.")) << '\n';
        break;
    // Parcours handles these two itself; they map to success only to keep the switch complete.
    case Reussie:
    case Reculee:
        return Reussite;
    }
    return Inachevee;
}

ExecutionIntegration::Issue ExecutionIntegration::EffectueEtape(std::size_t rang) {
    IEtapeIntegration& etape = *etapes[rang];
    const QString annonce = Annonce(etape, rang + 1, etapes.size());
    sortie << Texte(annonce) << "… " << std::flush;
    debutEtape = Journal::Taille();
    return AccompagneEtape(rang, annonce, etape.EffectueEtape());
}

// Runs nothing: the step is entered as if it had just failed, so the user is shown its instruction
// again.
ExecutionIntegration::Issue ExecutionIntegration::ReprendsEtape(std::size_t rang) {
    const QString annonce = Annonce(*etapes[rang], rang + 1, etapes.size());
    sortie << Texte(annonce) << "… ";
    debutEtape = Journal::Taille();
    return AccompagneEtape(rang, annonce, false);
}

ExecutionIntegration::Issue ExecutionIntegration::AccompagneEtape(std::size_t rang, const QString& annonce,
                                                                  bool reussie) {
    IEtapeIntegration& etape = *etapes[rang];
    // The first pass handles the step's own result; each later pass follows an action of the user,
    // which is when an earlier step may have been undone.
    for (bool apresAction = false;; apresAction = true) {
        if (reussie) {
            sortie << Texte(TexteAgent("fait.")) << '\n';
            return Reussie;
        }
        sortie << Texte(TexteAgent("inachevée.")) << '\n';
        AfficheCauses(debutEtape, TexteAgent("  Cause : "));
        // What the user did may have undone an earlier step (an add-on
        // disabled): that step comes first, or this one would wait for ever.
        if (apresAction) {
            UniChaine message;
            if (const std::optional<std::size_t> retour =
                    EstFaite(message) ? std::nullopt : Retour(rang, message)) {
                rangRetour = *retour;
                return Reculee;
            }
        }
        const std::shared_ptr<InstructionEtapeIntegration> instruction = etape.DonneInstruction();
        // Without both a main action and a skip action the user cannot be asked, so the run stops
        // here.
        if (!instruction || !instruction->actionPrincipale || !instruction->actionIgnorer)
            return SansInstruction;
        // A step the user performs by hand first asks to go on ("Continuer"
        // starts the software); once the software runs, to try again.
        etape.EstActionManuelle() && !integration.LogicielEstEnExecution() ? instruction->PrepareContinuer()
                                                                           : instruction->PrepareReessai();
        MontreInstruction(annonce, *instruction);
        // With no user to ask, the instruction stays on screen and in the page, and the run ends
        // waiting; the command is run again once the step is done.
        if (!interlocuteur.EstInteractif())
            return EnAttente;
        const auto principale = instruction->actionPrincipale;
        switch (interlocuteur.Demande(principale->libelle, instruction->actionIgnorer->libelle)) {
        case Interlocuteur::BoutonIgnorer:
            return Ignoree;
        case Interlocuteur::Quitter:
            return Quittee;
        case Interlocuteur::BoutonPrincipal:
            break;
        }
        sortie << Texte(annonce) << "… " << std::flush;
        debutEtape = Journal::Taille();
        // The main action's type chooses the retry: Continuer, prepared for a manual step while
        // the software is not running, or a plain retry.
        reussie = principale->typeAction == Continuer ? etape.EffectueEtapeSurContinuer()
                                                      : etape.EffectueEtapeSurReessayer();
    }
}

void ExecutionIntegration::MontreInstruction(const QString& annonce,
                                             const InstructionEtapeIntegration& instruction) {
    impression.Instruction(instruction);
    if (fichierHtml.isEmpty())
        return;
    // The page is created at the first instruction and rewritten whole after each one, so the file
    // holds every instruction shown so far.
    const bool premiere = !page;
    if (premiere)
        page.emplace(integration.DonneNomAffichage().DonneQString());
    page->Ajoute(annonce, instruction);
    try {
        DocumentHtml::Ecris(fichierHtml, page->Html());
    } catch (const ErreurAgent& e) {
        // The run goes on: the terminal shows the same instruction.
        sortie << Texte(TexteAgent("  Attention : ")) << e.what() << '\n';
        return;
    }
    // The file's path is announced once, at the first page written successfully.
    if (premiere)
        sortie << "  " << Texte(TexteAgent("Instructions en HTML : %1").arg(fichierHtml)) << '\n';
}

// Causes are compared as text across the whole run, so a failure logged by several steps, or
// before and after a retry, is shown only once; Effectue's last call then shows only those not yet
// shown.
void ExecutionIntegration::AfficheCauses(qint64 depuis, const QString& entete) {
    for (const QString& cause : Journal::LisEchecs(depuis)) {
        if (std::find(causesAffichees.begin(), causesAffichees.end(), cause) != causesAffichees.end())
            continue;
        causesAffichees.push_back(cause);
        sortie << Texte(entete) << cause.toStdString() << '\n';
    }
}

bool ExecutionIntegration::EstFaite(UniChaine& message) {
    bool elevationRequise = false;
    // elevationRequise tells whether the check failed for want of administrator rights; here it
    // only adds a note to the message.
    const bool faite = ajout ? integration.EstIntegrationInstallee(message, elevationRequise)
                             : integration.EstIntegrationDesinstallee(message, elevationRequise);
    // A check that could not set its marker answers as if a run had been interrupted.
    VerificationMachine::VerifieMarqueursEcrits();
    if (!faite && elevationRequise)
        message += UniChaine(TexteAgent(" (droits d’administrateur requis)"));
    return faite;
}

// Answers the rank of the first step that fails its own check, skipping null steps, hidden ones
// and those for which EstVerifieEnExecution holds.
std::optional<std::size_t> ExecutionIntegration::EtapeInachevee() {
    // The same steps as the final check asks, in the same order.
    for (std::size_t i = 0; i < etapes.size(); ++i) {
        const auto& etape = etapes[i];
        if (!etape || !etape->EstVisible() || etape->EstVerifieEnExecution())
            continue;
        UniChaine message;
        if (!etape->VerifieEtape(message))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> ExecutionIntegration::Retour(std::size_t rang, const UniChaine& message) {
    // Going back is offered only to an interactive user, and only while the integration is not
    // abandoned.
    if (!interlocuteur.EstInteractif() || integration.EstIntegrationAbandonnee())
        return std::nullopt;
    const std::optional<std::size_t> inachevee = EtapeInachevee();
    // Only a step before the current rank counts, since later ones come in order anyway: at rank
    // 3, a failing step at rank 1 sends the walk back, one at rank 4 does not.
    if (!inachevee || *inachevee >= rang)
        return std::nullopt;
    sortie << Texte(TexteAgent("Vérification : %1").arg(message.DonneQString())) << '\n';
    return inachevee;
}

CodeSortie ExecutionIntegration::Conclus(bool faite, const UniChaine& message) {
    // Abandonment during the run ends it as incomplete, whatever the final check said.
    if (integration.EstIntegrationAbandonnee()) {
        sortie << Texte(TexteAgent("L’intégration a été abandonnée pendant l’exécution.")) << '\n';
        return Inachevee;
    }
    if (faite) {
        sortie << Texte(ajout ? TexteAgent("Le connecteur est ajouté.")
                              : TexteAgent("Le connecteur est retiré."))
               << '\n';
        return Reussite;
    }
    sortie << Texte((ajout ? TexteAgent("Le connecteur n’est pas ajouté : %1")
                           : TexteAgent("Le connecteur n’est pas retiré : %1"))
                        .arg(message.DonneQString()))
           << '\n';
    return Inachevee;
}
