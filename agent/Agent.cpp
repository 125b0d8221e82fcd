/*
 * Turns a command line into an exit code. Execute sets the language from a lenient preview, then
 * parses strictly, and turns every thrown ErreurAgent or std::exception into a prefixed message
 * and its code. Commande answers help and version without any machine. Otherwise it picks the
 * machine and, except for the elevated helper, takes the machine folder's lock and removes
 * leftover temporary files before dispatching. Module commands load the module, check the
 * application name, check markers for commands that change the machine, mark the start in the
 * journal, and build the integrations with a host service that can launch the helper. In
 * CommandeDuModule the ChargeurModule is declared first, so it is destroyed after every catalogue
 * built from it.
 */
#include "Agent.h"

#include "AuxiliaireEleve.h"
#include "BlocDiagnostic.h"
#include "CatalogueIntegrations.h"
#include "ChargeurModule.h"
#include "ChoixMachine.h"
#include "DiagnosticCorvikInfos.h"
#include "DocumentHtml.h"
#include "EtatIntegration.h"
#include "ExecutionIntegration.h"
#include "FichiersHote.h"
#include "Impression.h"
#include "ImpressionJson.h"
#include "JournalAgent.h"
#include "LangueAgent.h"
#include "Machine.h"
#include "PageUtilisation.h"
#include "Processus.h"
#include "ReglagesMachine.h"
#include "RenduTerminal.h"
#include "RestaurationMachine.h"
#include "RoutinesConnexionVireline.h"
#include "RoutinesFichier.h"
#include "ServiceHoteAgent.h"
#include "TexteAgent.h"
#include "Traductions.h"
#include "VerificationMachine.h"
#include "VerrouFichier.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariantMap>
#include <ext/stdio_filebuf.h>
#include <unistd.h>
#include <vector>

namespace {

// An empty --module falls back to the default path. The result is made absolute, and this same
// absolute path is what CommandeDuModule passes to the helper.
QString CheminModule(const LigneDeCommande& ligne) {
    return QFileInfo(ligne.module.isEmpty() ? ChargeurModule::CheminParDefaut() : ligne.module)
        .absoluteFilePath();
}

// The diagnostic integrations name the module's applications without writing
// anything on the machine (no journal line, no run marker), so that a wrong name
// leaves the machine as it was.
void VerifieApplication(const ChargeurModule& module, const QString& application) {
    // The lookup uses the diagnostics list with a null service. This catalogue is released when
    // the function returns, while the module passed by reference is still loaded.
    const CatalogueIntegrations connues(module.DonneListeDiagnosticsIntegrations(), nullptr);
    if (!connues.Trouve(application))
        throw ErreurAgent(TexteAgent("application inconnue : %1 (le module connaît : %2)")
                              .arg(application, connues.NomsApplications())
                              .toStdString());
}

// The language of the call kept for the later ones: only when asked (--garder).
void GardeLangue(const LigneDeCommande& ligne) {
    // Without --garder nothing is written. With it, a failed write of the settings stops the
    // command before anything else happens.
    if (ligne.garder && !ReglagesMachine::MetsLangue(LangueAgent::DeLOption(ligne.langue)))
        throw ErreurAgent(
            TexteAgent("la langue n’a pas pu être gardée dans les réglages de l’agent").toStdString());
}

// What every command that drives the module changes first on the machine.
void DebuteCommande(const LigneDeCommande& ligne) {
    GardeLangue(ligne);
    // The start mark joins command and application. For "list", which has an empty application,
    // the joined "list " is trimmed to "list".
    JournalAgent::MarqueDebut((ligne.commande + QLatin1Char(' ') + ligne.application).trimmed());
}

// "vireline-agent : ", as the language writes it.
std::string Prefixe() {
    return (QStringLiteral("vireline-agent") + DeuxPoints()).toStdString();
}

// How long a command waits for another one on the same machine to end.
constexpr int kAttenteAutreCommandeMs = 5000;

// New files of a replace that a killed command never renamed: once this
// command holds the machine, no command of the agent writes them any more.
void EnleveTemporaires(std::ostream& erreurs) {
    // Must run only once the lock is held, as Commande does. Each folder in the list is swept, and
    // every name NettoieTemporaires returns is reported on the error output with its full path.
    const QString machine = Machine::Dossier();
    for (const QString& dossier :
         {machine, machine + QStringLiteral("/registre"), Machine::DossierAgent(),
          machine + QStringLiteral("/copies"), machine + QStringLiteral("/copies/registre"),
          machine + QStringLiteral("/copies/agent")}) {
        for (const QString& nom : FichiersHote::NettoieTemporaires(dossier))
            erreurs << TexteAgent("Fichier temporaire abandonné enlevé : %1")
                           .arg(dossier + QLatin1Char('/') + nom)
                           .toStdString()
                    << '\n';
    }
}

// Only these three commands get the page write check and the marker checks in CommandeDuModule.
bool ChangeLaMachine(const LigneDeCommande& ligne) {
    return ligne.commande == QLatin1String("add") || ligne.commande == QLatin1String("remove") ||
           ligne.commande == QLatin1String("lift");
}

} // namespace

// The three streams are held by reference and must outlive the Agent.
Agent::Agent(std::istream& entree_, std::ostream& sortie_, std::ostream& erreurs_)
    : entree(entree_), sortie(sortie_), erreurs(erreurs_) {}

int Agent::Execute(const QStringList& arguments) {
    // The language first: even a command line that is refused is answered in it.
    const LigneDeCommande apercu = LigneDeCommande::Apercu(arguments);
    // The preview reads the language and machine options without refusing anything, so an error
    // that Analyse then raises is already printed in that language. Candidat only proposes a
    // folder and neither checks nor creates it.
    LangueAgent::Applique(apercu.langue, ChoixMachine::Candidat(apercu.machine));
    LigneDeCommande ligne;
    try {
        ligne = LigneDeCommande::Analyse(arguments);
    } catch (const ErreurAgent& e) {
        // A refused command line gets the message, a hint pointing to --help, and the error's own
        // code.
        erreurs << Prefixe() << e.what() << '\n'
                << TexteAgent("Aide : vireline-agent --help").toStdString() << '\n';
        return e.DonneCode();
    }
    try {
        return Commande(ligne);
    } catch (const ErreurAgent& e) {
        erreurs << Prefixe() << e.what() << '\n';
        return e.DonneCode();
    } catch (const std::exception& e) {
        // Any other standard exception is reported as unexpected and ends with Inachevee.
        erreurs << Prefixe()
                << TexteAgent("erreur inattendue : %1").arg(QString::fromUtf8(e.what())).toStdString()
                << '\n';
        return Inachevee;
    }
}

CodeSortie Agent::Commande(const LigneDeCommande& ligne) {
    // Help and version return before a machine is chosen, so they work even where no machine can
    // be found.
    if (ligne.aide) {
        sortie << LigneDeCommande::Aide(ligne.commande).toStdString();
        return Reussite;
    }
    if (ligne.version) {
        sortie << LigneDeCommande::Version().toStdString();
        return Reussite;
    }
    // Throws when no usable machine folder is found. On success it also exports the folder in the
    // environment that child processes inherit.
    ChoixMachine::Choisis(ligne.machine);
    // The helper is part of the command that started it, which holds the machine.
    if (ligne.commande == QLatin1String("auxiliaire-eleve"))
        return Auxiliaire(ligne);
    // The lock lives until Commande returns, so the machine stays reserved for the whole command,
    // including the module's work.
    VerrouFichier machine(Machine::Dossier(), VerrouFichier::Dossier);
    PrendsMachine(machine);
    // Runs after the lock is taken, so no running command's temporary files are removed.
    EnleveTemporaires(erreurs);
    // Restore and journal both return before VerificationMachine::Verifie and before any module is
    // loaded.
    if (ligne.commande == QLatin1String("restore")) {
        DebuteCommande(ligne);
        return RestaurationMachine::Restaure(sortie);
    }
    if (ligne.commande == QLatin1String("journal")) {
        // The journal command keeps the language if asked, but adds no start mark to the journal
        // it prints.
        GardeLangue(ligne);
        JournalAgent::Affiche(sortie, erreurs, ligne.derniereExecution);
        return Reussite;
    }
    VerificationMachine::Verifie();
    return CommandeDuModule(ligne);
}

// One command at a time on a machine: two runs would each take the other's run
// markers for the trace of an interrupted run.
void Agent::PrendsMachine(VerrouFichier& machine) {
    // The notice is a callback that Prends calls. It is flushed because the command may then wait
    // up to kAttenteAutreCommandeMs / 1000, that is 5 seconds.
    const auto annonce = [&] {
        erreurs << TexteAgent("Une autre commande de l’agent est en cours sur cette machine ; attente de "
                              "%1 s au plus…")
                       .arg(kAttenteAutreCommandeMs / 1000)
                       .toStdString()
                << '\n'
                << std::flush;
    };
    if (machine.Prends(kAttenteAutreCommandeMs, annonce))
        return;
    // Prends failed. Either another process still holds the lock after the wait, or the lock could
    // not be taken at all. Both cases throw with the lock's own error text.
    if (machine.EstTenuAilleurs())
        throw ErreurAgent(
            TexteAgent("une autre commande de l’agent est toujours en cours sur cette machine ; "
                       "relancez celle-ci quand elle sera finie (%1)")
                .arg(machine.Erreur())
                .toStdString());
    throw ErreurAgent(TexteAgent("le dossier de la machine ne peut pas être réservé à cette commande : %1")
                          .arg(machine.Erreur())
                          .toStdString());
}

CodeSortie Agent::CommandeDuModule(const LigneDeCommande& ligne) {
    const QString cheminModule = CheminModule(ligne);
    ChargeurModule module(cheminModule);
    // The name is checked against the diagnostics list before DebuteCommande writes anything. The
    // software list is searched again at the Trouve call below.
    if (!ligne.application.isEmpty())
        VerifieApplication(module, ligne.application);
    // A page that cannot be written is refused before the machine changes at all.
    if (ChangeLaMachine(ligne) && !ligne.fichierHtml.isEmpty())
        DocumentHtml::VerifieEcriture(ligne.fichierHtml);
    // Markers are checked before the start mark is written. The check of written markers comes
    // only after the integrations are built.
    if (ChangeLaMachine(ligne))
        VerificationMachine::VerifieMarqueurs();
    DebuteCommande(ligne);
    // This connector gives no settings of its own.
    QVariantMap reglagesConnecteur;
    module.DonneReglagesConnecteur()(&reglagesConnecteur);

    // Declared before the integrations, which keep a pointer to it.
    // The helper speaks the language of this call, kept or not.
    QStringList argumentsAuxiliaire = {"--machine", Machine::Dossier(), "--module", cheminModule};
    // The helper receives the absolute machine folder and the same module path. --langue is added
    // only when it was given.
    if (!ligne.langue.isEmpty())
        argumentsAuxiliaire << "--langue" << ligne.langue;
    ServiceHoteAgent service(
        ParametresAuxiliaire{QCoreApplication::applicationFilePath(), argumentsAuxiliaire}, erreurs);
    // Built with the host service, so these integrations can use the helper through it.
    const CatalogueIntegrations integrations(module.DonneListeIntegrationsLogiciels(), &service);
    if (ChangeLaMachine(ligne))
        VerificationMachine::VerifieMarqueursEcrits();
    // List and diagnostic need no application. Every other command needs one found in the software
    // list, otherwise it fails as an unknown application.
    if (ligne.commande == QLatin1String("list"))
        return Liste(ligne, integrations);
    if (ligne.commande == QLatin1String("diagnostic"))
        return Diagnostic(ligne, module, integrations, service);
    const auto integration = integrations.Trouve(ligne.application);
    if (!integration)
        throw ErreurAgent(TexteAgent("application inconnue : %1").arg(ligne.application).toStdString());
    if (ligne.commande == QLatin1String("usage"))
        return Utilisation(ligne, *integration);
    if (ligne.commande == QLatin1String("lift"))
        return Leve(*integration);
    // Any remaining command reaches Execution, which treats "add" as an addition and everything
    // else as a removal.
    return Execution(ligne, *integration, service);
}

CodeSortie Agent::Auxiliaire(const LigneDeCommande& ligne) {
    // Only an elevated process may serve as the helper.
    if (!Processus::EstEleve())
        throw ErreurAgent(
            TexteAgent("auxiliaire-eleve est une commande de l’agent lui-même, qui la lance élevée")
                .toStdString());
    // The replies keep the real standard output to themselves; anything else that
    // would be printed there goes to the error output.
    const int canal = dup(STDOUT_FILENO);
    // The real standard output is saved in canal, and descriptor 1 is then pointed at the error
    // output. Failing either step throws with Inachevee.
    if (canal < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        throw ErreurAgent(TexteAgent("la sortie standard n’est pas disponible").toStdString(), Inachevee);
    // The protocol stream writes to the saved descriptor through this buffer.
    __gnu_cxx::stdio_filebuf<char> tampon(canal, std::ios::out);
    std::ostream protocole(&tampon);
    // The helper loads its own module and builds its catalogue with a null host service.
    ChargeurModule module(CheminModule(ligne));
    const CatalogueIntegrations integrations(module.DonneListeIntegrationsLogiciels(), nullptr);
    // Sers returns when the input ends, and the helper then exits with Reussite.
    AuxiliaireEleve(integrations).Sers(entree, protocole);
    return Reussite;
}

CodeSortie Agent::Liste(const LigneDeCommande& ligne, const CatalogueIntegrations& integrations) {
    std::vector<EtatIntegration> etats;
    // Every state is read before anything is printed. JSON gets them all in one call, while text
    // prints one block per integration followed by a blank line.
    for (const auto& integration : integrations.Elements())
        etats.push_back(EtatIntegration::Releve(*integration));
    if (ligne.json) {
        ImpressionJson(sortie).Integrations(etats);
        return Reussite;
    }
    Impression impression(sortie);
    for (const EtatIntegration& etat : etats) {
        impression.Integration(etat);
        sortie << '\n';
    }
    return Reussite;
}

CodeSortie Agent::Execution(const LigneDeCommande& ligne, IIntegrationLogiciel& integration,
                            ServiceHoteAgent& service) {
    // Questions are interactive only without --non-interactive and when the input is a terminal.
    Interlocuteur interlocuteur(entree, sortie, !ligne.nonInteractif && Interlocuteur::EntreeEstUnTerminal());
    Impression impression(sortie, RenduTerminal::SortieEnGras());
    return ExecutionIntegration(integration, service, interlocuteur, impression, ligne.fichierHtml)
        .Effectue(ligne.commande == QLatin1String("add") ? ExecutionIntegration::Ajout
                                                         : ExecutionIntegration::Retrait);
}

CodeSortie Agent::Diagnostic(const LigneDeCommande& ligne, const ChargeurModule& module,
                             const CatalogueIntegrations& integrations, ServiceHoteAgent& service) {
    // Blocks of the diagnostics list come first, then those of the software list. One diagnostic
    // object is handed to each integration in turn.
    const CatalogueIntegrations diagnostics(module.DonneListeDiagnosticsIntegrations(), &service);
    DiagnosticCorvikInfos diagnostic;
    // --detaille selects Detaille, otherwise Sommaire.
    diagnostic.categories = ligne.detaille ? DiagnosticDeBase::Detaille : DiagnosticDeBase::Sommaire;
    std::vector<BlocDiagnostic> blocs;
    for (const CatalogueIntegrations* catalogue : {&diagnostics, &integrations}) {
        for (const auto& integration : catalogue->Elements())
            blocs.push_back(BlocDiagnostic::Releve(*integration, diagnostic));
    }
    // The gathered-files folder is reported in both its own form and its host form, at the end of
    // the text or inside the JSON.
    const UniChemin dossier = RoutinesConnexionVireline::DonneDossierTemporaireDuCorvikInfos();
    const QString dossierHote = RoutinesFichier::CheminHote(dossier);
    if (ligne.json) {
        ImpressionJson(sortie).Diagnostic(blocs, ligne.detaille, dossier.DonneQString(), dossierHote);
        return Reussite;
    }
    Impression impression(sortie);
    for (const BlocDiagnostic& bloc : blocs) {
        impression.Diagnostic(bloc);
        sortie << '\n';
    }
    impression.FichiersRassembles(dossier.DonneQString(), dossierHote);
    return Reussite;
}

CodeSortie Agent::Utilisation(const LigneDeCommande& ligne, IIntegrationLogiciel& integration) {
    // A missing usage page is not an error: a message goes to the normal output and the exit code
    // is Inachevee.
    if (!integration.PossedeInfosUtilisation()) {
        sortie << TexteAgent("Aucune page d’utilisation pour %1.")
                      .arg(integration.DonneNomAffichage().DonneQString())
                      .toStdString()
               << '\n';
        return Inachevee;
    }
    const ContenuInfosUtilisation contenu = integration.DonneInfosUtilisation();
    // Without --html the page is printed to the terminal. With it, the page is written as HTML and
    // the path is reported.
    if (ligne.fichierHtml.isEmpty()) {
        Impression(sortie, RenduTerminal::SortieEnGras()).Utilisation(contenu);
        return Reussite;
    }
    DocumentHtml::Ecris(ligne.fichierHtml,
                        PageUtilisation(contenu, integration.DonneNomAffichage().DonneQString()).Html());
    sortie << TexteAgent("Page d’utilisation écrite : %1").arg(ligne.fichierHtml).toStdString() << '\n';
    return Reussite;
}

CodeSortie Agent::Leve(IIntegrationLogiciel& integration) {
    // The old state is read before clearing, so the message can say whether anything changed. The
    // flag is cleared either way, then the written markers are checked.
    const bool abandonnee = integration.EstIntegrationAbandonnee();
    integration.MetsIntegrationAbandonnee(false);
    VerificationMachine::VerifieMarqueursEcrits();
    sortie << (abandonnee ? TexteAgent("L’intégration %1 n’est plus abandonnée.")
                          : TexteAgent("L’intégration %1 n’était pas abandonnée."))
                  .arg(integration.DonneNomAffichage().DonneQString())
                  .toStdString()
           << '\n';
    return Reussite;
}
