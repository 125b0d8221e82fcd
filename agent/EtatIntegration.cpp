/*
 * Reads an integration module once and reduces its answers to one state, with the facts that state
 * needs. Releve fills the names and stops at Abandonnee; ReleveClient then decides between
 * Absente, NonPriseEnCharge and going on, and ReleveConnecteur picks among the connector states in
 * a fixed order of precedence. Code and CommandeSuivante map the state to a fixed English code and
 * to the command that moves it on.
 */
#include "EtatIntegration.h"

#include "RoutinesFichier.h"
#include "RoutinesGestionVersions.h"

namespace {

// Lets an unsupported client be told from an absent one: the module may report no software while
// its executable still lies at the location it knows.
bool ExecutableExiste(IIntegrationLogiciel& integration) {
    const UniChemin emplacement = integration.DonneEmplacementLogiciel();
    return !emplacement.EstVide() &&
           RoutinesFichier::FichierExiste(emplacement + integration.DonneNomExecutable());
}

} // namespace

EtatIntegration EtatIntegration::Releve(IIntegrationLogiciel& integration) {
    EtatIntegration releve;
    releve.nom = integration.DonneNomAffichage().DonneQString();
    releve.application = integration.DonneNomApplication().DonneQString();
    releve.identifiant = integration.DonneIdentifiant().DonneQString();
    releve.compatibilite = integration.DonneTexteCompatibilite().DonneQString();
    // An abandoned integration has discovered nothing, not even its software.
    if (integration.EstIntegrationAbandonnee()) {
        releve.etat = Abandonnee;
        releve.texteAbandon = integration.DonneTexteAbandon().DonneQString();
        return releve;
    }
    releve.ReleveClient(integration);
    return releve;
}

void EtatIntegration::ReleveClient(IIntegrationLogiciel& integration) {
    // Absente only when neither the module nor the disk finds the client.
    if (!integration.LogicielEstPresent() && !ExecutableExiste(integration)) {
        etat = Absente;
        return;
    }
    emplacement = integration.DonneEmplacementLogiciel().DonneQString();
    versionLogiciel = integration.DonneVersionLogiciel().DonneQString();
    // Found on disk but not taken by the module: location and version are kept for display, and
    // the connector is not examined.
    if (!integration.LogicielEstPresent()) {
        etat = NonPriseEnCharge;
        return;
    }
    enExecution = integration.LogicielEstEnExecution();
    ReleveConnecteur(integration);
}

void EtatIntegration::ReleveConnecteur(IIntegrationLogiciel& integration) {
    versionConnecteur = integration.DonneVersionIntegration().DonneQString();
    UniChaine message;
    bool elevationRequise = false;
    const bool ajoute = integration.EstIntegrationInstallee(message, elevationRequise);
    // Read after the verification, which brings the installed copies up to date.
    versionConnecteurInstalle = integration.DonneVersionIntegrationInstallee().DonneQString();
    // Order matters: an installed integration wins even when a newer connector is carried; no
    // installed version means never added; an older one means an update; otherwise, including when
    // the carried version is unknown, the add counts as unfinished and keeps the module's message
    // as the step left.
    if (ajoute)
        etat = Ajoutee;
    else if (versionConnecteurInstalle.isEmpty())
        etat = NonAjoutee;
    else if (!versionConnecteur.isEmpty() && !RoutinesGestionVersions::DonneSiVersionConnecteurEstAJour(
                                                 versionConnecteur, versionConnecteurInstalle, '.'))
        etat = MiseAJourDisponible;
    else {
        etat = AjoutInacheve;
        etapeInachevee = message.DonneQString();
    }
}

// Ajoutee breaks out of the switch so that the final return also covers any value the cases do not
// name.
const char* EtatIntegration::Code() const {
    switch (etat) {
    case Abandonnee:
        return "abandoned";
    case Absente:
        return "absent";
    case NonPriseEnCharge:
        return "unsupported";
    case NonAjoutee:
        return "not-added";
    case AjoutInacheve:
        return "incomplete";
    case MiseAJourDisponible:
        return "update-available";
    case Ajoutee:
        break;
    }
    return "added";
}

// Absente, NonPriseEnCharge and Ajoutee give no command; the others name the application, as in
// "add Thunderbird".
QString EtatIntegration::CommandeSuivante() const {
    switch (etat) {
    case Abandonnee:
        return "lift " + application;
    case NonAjoutee:
    case AjoutInacheve:
    case MiseAJourDisponible:
        return "add " + application;
    default:
        return QString();
    }
}

bool EtatIntegration::LogicielTrouve() const {
    return etat != Abandonnee && etat != Absente;
}
