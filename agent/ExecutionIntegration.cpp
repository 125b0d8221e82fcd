#include "ExecutionIntegration.h"

#include "JournalAbs.h"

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
    AfficheCauses(debutExecution, "  Attention : ");
    return code;
}

CodeSortie ExecutionIntegration::Deroule() {
    const UniChaine nom = integration.DonneNomAffichage();
    sortie << (ajout ? "Ajout du connecteur à " : "Retrait du connecteur de ") << nom << '\n';
    // An abandoned integration has discovered nothing, not even its software.
    if (integration.EstIntegrationAbandonnee()) {
        sortie << "  L’intégration est abandonnée ; levez l’abandon avec « lift "
               << integration.DonneNomApplication() << " ».\n";
        return Inachevee;
    }
    if (!integration.LogicielEstPresent()) {
        sortie << "  " << nom << " est absent de cette machine.\n";
        return Inachevee;
    }
    sortie << "  Version du logiciel : " << integration.DonneVersionLogiciel() << '\n';
    UniChaine message;
    if (EstFaite(message)) {
        sortie << (ajout ? "  Le connecteur est déjà ajouté.\n" : "  Le connecteur est déjà retiré.\n");
        return Reussite;
    }
    if (!message.EstVide())
        sortie << "  " << message << '\n';
    // The helper builds its own integrations only now, once this process holds no run marker.
    service.DemarreAuxiliaire();
    sortie << "  Prérequis… " << std::flush;
    const qint64 debutPrerequis = Journal::Taille();
    if (!service.EffectuePrerequis(integration.DonneIdentifiant(), ajout)) {
        sortie << "inachevés.\n";
        AfficheCauses(debutPrerequis);
        return Inachevee;
    }
    sortie << "effectués.\n";

    ListeEtapes etapes;
    ajout ? integration.DonneEtapesAjout(etapes) : integration.DonneEtapesSuppression(etapes);
    for (std::size_t i = 0; i < etapes.size(); ++i) {
        if (!etapes[i])
            continue;
        switch (EffectueEtape(*etapes[i], i + 1, etapes.size())) {
        case Reussie:
            continue;
        case EnAttente:
            sortie << "L’étape attend l’utilisateur : relancez la commande une fois fait.\n";
            break;
        case Ignoree:
            sortie << "Intégration ignorée.\n";
            break;
        case Quittee:
            sortie << "Exécution interrompue.\n";
            break;
        case SansInstruction:
            sortie << "L’étape n’a pas abouti et ne donne aucune instruction.\n";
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
            sortie << "fait.\n";
            return Reussie;
        }
        sortie << "inachevée.\n";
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

void ExecutionIntegration::AfficheCauses(qint64 depuis, const char* entete) {
    for (const QString& cause : Journal::LisEchecs(depuis)) {
        if (std::find(causesAffichees.begin(), causesAffichees.end(), cause) != causesAffichees.end())
            continue;
        causesAffichees.push_back(cause);
        sortie << entete << cause.toStdString() << '\n';
    }
}

bool ExecutionIntegration::EstFaite(UniChaine& message) {
    bool elevationRequise = false;
    const bool faite = ajout ? integration.EstIntegrationInstallee(message, elevationRequise)
                             : integration.EstIntegrationDesinstallee(message, elevationRequise);
    if (!faite && elevationRequise)
        message += " (droits d’administrateur requis)";
    return faite;
}

CodeSortie ExecutionIntegration::Termine() {
    UniChaine message;
    const bool faite = EstFaite(message);
    if (integration.EstIntegrationAbandonnee()) {
        sortie << "L’intégration a été abandonnée pendant l’exécution.\n";
        return Inachevee;
    }
    if (faite) {
        sortie << (ajout ? "Le connecteur est ajouté.\n" : "Le connecteur est retiré.\n");
        return Reussite;
    }
    sortie << (ajout ? "Le connecteur n’est pas ajouté : " : "Le connecteur n’est pas retiré : ") << message
           << '\n';
    return Inachevee;
}
