#include "ExecutionIntegration.h"

#include "JournalAbs.h"
#include "TexteAgent.h"

#include <algorithm>

ExecutionIntegration::ExecutionIntegration(IIntegrationLogiciel& integration_, ServiceHoteAgent& service_,
                                           Interlocuteur& interlocuteur_, Impression& impression_)
    : integration(integration_), service(service_), interlocuteur(interlocuteur_), impression(impression_),
      sortie(impression_.Flux()) {}

CodeSortie ExecutionIntegration::Effectue(Sens sens) {
    ajout = sens == Ajout;
    debutExecution = Journal::Taille();
    const CodeSortie code = Deroule();
    // A failure that did not stop the run is still the user's to know.
    AfficheCauses(debutExecution, true);
    return code;
}

CodeSortie ExecutionIntegration::Deroule() {
    const UniChaine nom = integration.DonneNomAffichage();
    sortie << (ajout ? TexteAgent("Ajout du connecteur à %1") : TexteAgent("Retrait du connecteur de %1"))
                  .arg(nom.DonneQString())
                  .toStdString()
           << '\n';
    // An abandoned integration has discovered nothing, not even its software.
    if (integration.EstIntegrationAbandonnee()) {
        sortie << ("  " + TexteAgent("L’intégration est abandonnée ; levez l’abandon avec « lift %1 »."))
                      .arg(integration.DonneNomApplication().DonneQString())
                      .toStdString()
               << '\n';
        return Inachevee;
    }
    if (!integration.LogicielEstPresent()) {
        sortie << ("  " + TexteAgent("%1 est absent de cette machine.")).arg(nom.DonneQString()).toStdString()
               << '\n';
        return Inachevee;
    }
    sortie << ("  " + TexteAgent("Version du logiciel : %1"))
                  .arg(integration.DonneVersionLogiciel().DonneQString())
                  .toStdString()
           << '\n';
    UniChaine message;
    if (EstFaite(message)) {
        sortie << "  "
               << (ajout ? TexteAgent("Le connecteur est déjà ajouté.")
                         : TexteAgent("Le connecteur est déjà retiré."))
                      .toStdString()
               << '\n';
        return Reussite;
    }
    if (!message.EstVide())
        sortie << "  " << message << '\n';
    // The helper builds its own integrations only now, once this process holds no run marker.
    service.DemarreAuxiliaire();
    sortie << "  " << TexteAgent("Prérequis…").toStdString() << ' ' << std::flush;
    const qint64 debutPrerequis = Journal::Taille();
    if (!service.EffectuePrerequis(integration.DonneIdentifiant(), ajout)) {
        sortie << TexteAgent("inachevés.").toStdString() << '\n';
        AfficheCauses(debutPrerequis);
        return Inachevee;
    }
    sortie << TexteAgent("effectués.").toStdString() << '\n';

    ListeEtapes etapes;
    ajout ? integration.DonneEtapesAjout(etapes) : integration.DonneEtapesSuppression(etapes);
    for (std::size_t i = 0; i < etapes.size(); ++i) {
        if (!etapes[i])
            continue;
        switch (EffectueEtape(*etapes[i], i + 1, etapes.size())) {
        case Reussie:
            continue;
        case EnAttente:
            sortie << TexteAgent("L’étape attend l’utilisateur : relancez la commande une fois fait.")
                          .toStdString()
                   << '\n';
            break;
        case Ignoree:
            sortie << TexteAgent("Intégration ignorée.").toStdString() << '\n';
            break;
        case Quittee:
            sortie << TexteAgent("Exécution interrompue.").toStdString() << '\n';
            break;
        case SansInstruction:
            sortie << TexteAgent("L’étape n’a pas abouti et ne donne aucune instruction.").toStdString()
                   << '\n';
            break;
        }
        return Inachevee;
    }
    return Termine();
}

ExecutionIntegration::Issue ExecutionIntegration::EffectueEtape(IEtapeIntegration& etape, std::size_t rang,
                                                                std::size_t nombre) {
    const auto annonce = [&] {
        sortie << '[' << rang << '/' << nombre << "] " << etape.DonneTitre() << "… " << std::flush;
    };
    annonce();
    qint64 debut = Journal::Taille();
    bool reussie = etape.EffectueEtape();
    for (;;) {
        if (reussie) {
            sortie << TexteAgent("fait.").toStdString() << '\n';
            return Reussie;
        }
        sortie << TexteAgent("inachevée.").toStdString() << '\n';
        AfficheCauses(debut);
        const std::shared_ptr<InstructionEtapeIntegration> instruction = etape.DonneInstruction();
        if (!instruction || !instruction->actionPrincipale || !instruction->actionIgnorer)
            return SansInstruction;
        etape.EstActionManuelle() ? instruction->PrepareContinuer() : instruction->PrepareReessai();
        impression.Instruction(*instruction);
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
        annonce();
        debut = Journal::Taille();
        reussie = principale->typeAction == Continuer ? etape.EffectueEtapeSurContinuer()
                                                      : etape.EffectueEtapeSurReessayer();
    }
}

void ExecutionIntegration::AfficheCauses(qint64 depuis, bool attention) {
    for (const QString& cause : Journal::LisEchecs(depuis)) {
        if (std::find(causesAffichees.begin(), causesAffichees.end(), cause) != causesAffichees.end())
            continue;
        causesAffichees.push_back(cause);
        sortie
            << "  "
            << (attention ? TexteAgent("Attention : %1") : TexteAgent("Cause : %1")).arg(cause).toStdString()
            << '\n';
    }
}

bool ExecutionIntegration::EstFaite(UniChaine& message) {
    bool elevationRequise = false;
    const bool faite = ajout ? integration.EstIntegrationInstallee(message, elevationRequise)
                             : integration.EstIntegrationDesinstallee(message, elevationRequise);
    if (!faite && elevationRequise)
        message = UniChaine(TexteAgent("%1 (droits d’administrateur requis)").arg(message.DonneQString()));
    return faite;
}

CodeSortie ExecutionIntegration::Termine() {
    UniChaine message;
    const bool faite = EstFaite(message);
    if (integration.EstIntegrationAbandonnee()) {
        sortie << TexteAgent("L’intégration a été abandonnée pendant l’exécution.").toStdString() << '\n';
        return Inachevee;
    }
    if (faite) {
        sortie << (ajout ? TexteAgent("Le connecteur est ajouté.") : TexteAgent("Le connecteur est retiré."))
                      .toStdString()
               << '\n';
        return Reussite;
    }
    sortie << (ajout ? TexteAgent("Le connecteur n’est pas ajouté : %1")
                     : TexteAgent("Le connecteur n’est pas retiré : %1"))
                  .arg(message.DonneQString())
                  .toStdString()
           << '\n';
    return Inachevee;
}
