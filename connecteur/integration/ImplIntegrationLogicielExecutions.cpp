// The add and removal runs: prerequisites in one go, and whether the connector
// counts as added or removed.

#include "ImplIntegrationLogiciel.h"

#include "Catalogues.h"

#include <boost/locale/format.hpp>

// "Étape inachevée : {1}" in the agent's language, with the step's title.
UniChaine ImplIntegrationLogiciel::DonneTexteEtapeInachevee(IEtapeIntegration& etape) {
    const std::string modele = _Tr(DonneCatalogueCourant(), "Étape inachevée : {1}").PreteCString();
    // The format keeps a reference to its argument until it is rendered.
    const UniChaine titre = etape.DonneTitre();
    boost::locale::format format(modele);
    format % titre;
    return UniChaine(format.str(std::locale()));
}

namespace {

bool EffectuePrerequis(const ListeEtapes& etapes) {
    bool resultat = true;
    for (std::shared_ptr<IEtapeIntegration> etape : etapes) {
        // Every prerequisite is performed, even after one has failed.
        if (etape->EstPrerequis())
            resultat = etape->EffectueEtape() && resultat;
    }
    return resultat;
}

bool EstAVerifier(IEtapeIntegration& etape) {
    return etape.EstVisible() && !etape.EstVerifieEnExecution();
}

} // namespace

// A verification of an abandoned integration, or of one whose last run was
// interrupted, answers at once; otherwise it marks itself as running.
bool ImplIntegrationLogiciel::PeutVerifier(const char* ligneInterruption) {
    if (EstIntegrationAbandonnee())
        return false;
    if (EstInitialisationEnCours()) {
        EcritJournal(ligneInterruption, true, true);
        MetsIntegrationAbandonnee(true);
        return false;
    }
    MetsInitialisationEnCours(true);
    return true;
}

// Sets the "in progress" marker and reads it back: work done without it would
// go unnoticed if it were interrupted.
bool ImplIntegrationLogiciel::PoseMarqueurEnCours() {
    MetsInitialisationEnCours(true);
    if (EstVersionIndefinie() || EstInitialisationEnCours())
        return true;
    EcritJournal("\tÉchec : le marqueur d’exécution ne peut pas être posé ; rien n’est fait", true, true);
    return false;
}

// Prerequisites performed without their marker would go unnoticed if
// interrupted: without it, nothing is done, and the run fails.
bool ImplIntegrationLogiciel::InstallePrerequis() {
    EcritJournal("InstallePrerequis - debut < " + identifiant + ">", true, true);
    bool resultat = true;
    if (PeutCommencer()) {
        resultat = PoseMarqueurEnCours() && EffectuePrerequis(ListeEtapes(etapesAjout));
        MetsInitialisationEnCours(false);
    }
    EcritJournal("InstallePrerequis - fin < " + identifiant + ">", true, true);
    return resultat;
}

bool ImplIntegrationLogiciel::DesinstallePrerequis() {
    return EffectuePrerequis(ListeEtapes(etapesSuppression));
}

bool ImplIntegrationLogiciel::EstIntegrationInstallee(UniChaine& message, bool& elevationRequise) {
    elevationRequise = false;
    if (!PeutVerifier("L’intégration est considérée installée, car l’initialisation ne s’est pas terminée."))
        return true;
    // Each step is held by its own reference while it is asked.
    for (std::shared_ptr<IEtapeIntegration> etape : ListeEtapes(etapesAjout)) {
        if (!EstAVerifier(*etape) || etape->VerifieEtape(message))
            continue;
        message = DonneTexteEtapeInachevee(*etape);
        EcritJournal(UniChaine::Formate("L’installation de l’intégration n’est pas complétée : %s", message),
                     true, true);
        if (etape->NecessiteElevation())
            elevationRequise = true;
        MetsInitialisationEnCours(false);
        return false;
    }
    EcritJournal("L’intégration est installée.", true, true);
    MetsInitialisationEnCours(false);
    return true;
}

bool ImplIntegrationLogiciel::EstIntegrationDesinstallee(UniChaine& message, bool& elevationRequise) {
    elevationRequise = false;
    if (!PeutVerifier(
            "L’intégration est considérée désinstallée, car l’initialisation ne s’est pas terminée."))
        return true;
    bool desinstallee = true;
    // Every removal step is asked, and so are the prerequisites: registrations
    // left behind without files still need the run. The message names the last
    // unfinished step.
    for (std::shared_ptr<IEtapeIntegration> etape : ListeEtapes(etapesSuppression)) {
        if (!(EstAVerifier(*etape) || etape->EstPrerequis()) || etape->VerifieEtape(message))
            continue;
        message = DonneTexteEtapeInachevee(*etape);
        EcritJournal(
            UniChaine::Formate("La désinstallation de l’intégration n’est pas complétée : %s", message), true,
            true);
        if (etape->NecessiteElevation())
            elevationRequise = true;
        desinstallee = false;
    }
    if (desinstallee)
        EcritJournal("L’intégration est désinstallée.", true, true);
    MetsInitialisationEnCours(false);
    return desinstallee;
}
