// The initialisation sequence and the run markers kept in the agent's pseudo-preferences.

#include "ImplIntegrationLogiciel.h"

#include "PseudoPrefsVireline.h"

// Each marker is a boolean pseudo-preference keyed "zarozezs." + identifiant + "." + nom, and
// reads as false when it was never written; for the identifiant "Thunderbird.Multiversions.x86"
// and the marker "IC", the key is "zarozezs.Thunderbird.Multiversions.x86.IC". MetsMarqueur builds
// the same key.
bool ImplIntegrationLogiciel::DonneMarqueur(const char* nom) {
    const UniChaine cle = "zarozezs." + identifiant + "." + nom;
    return PseudoPrefsVireline::DonneValeurPrefBooleen(cle.PreteCString(), false);
}

// A "VersionIndefinie" integration reads the markers but never changes them.
void ImplIntegrationLogiciel::MetsMarqueur(const char* nom, bool valeur) {
    if (EstVersionIndefinie())
        return;
    const UniChaine cle = "zarozezs." + identifiant + "." + nom;
    PseudoPrefsVireline::EcrisValeurPrefBooleen(cle.PreteCString(), valeur);
}

// PeutCommencer and PeutVerifier set this marker when a run starts and finds the previous one
// still marked as in progress. From then on, both refuse to run until it is lifted.
bool ImplIntegrationLogiciel::EstIntegrationAbandonnee() {
    return DonneMarqueur("IA");
}

bool ImplIntegrationLogiciel::DonneEtatIACH() {
    return DonneMarqueur("IACH");
}

void ImplIntegrationLogiciel::MetsEtatIACH(bool etat) {
    MetsMarqueur("IACH", etat);
}

bool ImplIntegrationLogiciel::DonneEtatIR() {
    return DonneMarqueur("IR");
}

void ImplIntegrationLogiciel::MetsEtatIR(bool etat) {
    MetsMarqueur("IR", etat);
}

bool ImplIntegrationLogiciel::DonneEtatIT() {
    return DonneMarqueur("IT");
}

void ImplIntegrationLogiciel::MetsEtatIT(bool etat) {
    MetsMarqueur("IT", etat);
}

// The "IC" marker is set before a run's work and cleared after it, so finding it set at the start
// means the last run stopped partway. MetsMarqueur writes nothing for a "VersionIndefinie"
// integration, so there it stays false.
bool ImplIntegrationLogiciel::EstInitialisationEnCours() {
    return DonneMarqueur("IC");
}

void ImplIntegrationLogiciel::MetsInitialisationEnCours(bool enCours) {
    MetsMarqueur("IC", enCours);
}

// Lifting an abandonment also clears an interrupted run and the abandon text.
void ImplIntegrationLogiciel::MetsIntegrationAbandonnee(bool abandonnee) {
    // If "IC" were not cleared, the next PeutCommencer would find the interrupted run still marked
    // and abandon the integration again at once.
    if (!abandonnee) {
        MetsInitialisationEnCours(false);
        AssigneTexteAbandon(UniChaine());
    }
    MetsMarqueur("IA", abandonnee);
}

void ImplIntegrationLogiciel::PrepareInitialisation() {}

// The edition is left empty here, so EcritPresenceLogiciel writes no edition line.
void ImplIntegrationLogiciel::InitialiseEditionLogiciel() {
    editionLogiciel.Vide();
}

void ImplIntegrationLogiciel::InitialiseEtapesDiagnostic() {}

// An abandoned integration does nothing; one whose last run was interrupted is abandoned now.
bool ImplIntegrationLogiciel::PeutCommencer() {
    // Abandonment is checked before the in-progress marker, so an abandoned integration is only
    // logged, not abandoned a second time.
    if (EstIntegrationAbandonnee()) {
        EcritJournal("\tIntégration abandonnée", true, true);
        return false;
    }
    if (EstInitialisationEnCours()) {
        EcritJournal(
            "\tAbandonne l’intégration, car la dernière fois, l’initialisation ne s’est pas terminée.", true,
            true);
        MetsIntegrationAbandonnee(true);
        return false;
    }
    return true;
}

// The in-progress marker covers every step from PrepareInitialisation to EcritPresenceLogiciel. If
// any of them does not return, the next call finds the marker still set and abandons the
// integration instead of running again.
void ImplIntegrationLogiciel::Initialise() {
    EcritJournal("ImplIntegrationLogiciel::Initialise - debut < " + identifiant + " >", true, true);
    if (PeutCommencer()) {
        MetsInitialisationEnCours(true);
        PrepareInitialisation();
        EcritJournal("\tInitialisation de l’emplacement du logiciel", true, true);
        InitialiseEmplacementLogiciel();
        EcritJournal("\tInitialisation du nom de l’exécutable", true, true);
        InitialiseNomExecutable();
        EcritJournal("\tInitialisation de la version du logiciel", true, true);
        InitialiseVersionLogiciel();
        EcritJournal("\tInitialisation de la présence du logiciel", true, true);
        InitialisePresenceLogiciel();
        InitialiseDossierConnecteur();
        InitialiseNomPaquetConnecteur();
        EcritJournal("\tInitialisation de la version de l’intégration", true, true);
        InitialiseVersionIntegration();
        EcritJournal("\tInitialisation de la version de l’intégration installée", true, true);
        InitialiseVersionIntegrationInstallay();
        EcritJournal("\tInitialisation de l’édition du logiciel", true, true);
        InitialiseEditionLogiciel();
        // Integrations whose version is "VersionIndefinie", like the diagnostic list's, get no add
        // or removal steps.
        if (!EstVersionIndefinie()) {
            InitialiseEtapesAjout();
            EcritJournal("\tInitialisation des étapes d’ajout", true, true);
            InitialiseEtapesSuppression();
            EcritJournal("\tInitialisation des étapes de suppression", true, true);
        }
        InitialiseEtapesDiagnostic();
        EcritJournal("\tInitialisation les étapes de diagnostic", true, true);
        InitialiseInfosUtilisation();
        EcritJournal("\tInitialisation les informations d’utilisation", true, true);
        EcritPresenceLogiciel();
        MetsInitialisationEnCours(false);
    }
    EcritJournal("ImplIntegrationLogiciel::Initialise - fin < " + identifiant + " >", true, true);
}

void ImplIntegrationLogiciel::EcritPresenceLogiciel() {
    // An absent program logs one line; the location, executable, versions and edition are logged
    // only when it is present.
    if (!logicielPresent) {
        EcritJournal("\tLe logiciel est absent.", true, true);
        return;
    }
    EcritJournal("\tLe logiciel est présent.", true, true);
    EcritJournal(UniChaine::Formate("\tL’emplacement du logiciel : %s", emplacementLogiciel), true, true);
    EcritJournal(UniChaine::Formate("\tLe nom de l’exécutable : %s", nomExecutable), true, true);
    // numeroVersion is turned into text first, so that %s receives a string like the other
    // arguments.
    EcritJournal(UniChaine::Formate("\tLa version du logiciel : %s", UniChaine::DepuisNombre(numeroVersion)),
                 true, true);
    if (!editionLogiciel.EstVide())
        EcritJournal(UniChaine::Formate("\tL’édition du logiciel : %s", editionLogiciel), true, true);
    EcritJournal(UniChaine::Formate("\tLa version de l’intégration : %s", versionIntegration), true, true);
    EcritJournal(
        UniChaine::Formate("\tLa version de l’intégration installée : %s", versionIntegrationInstallee), true,
        true);
}
