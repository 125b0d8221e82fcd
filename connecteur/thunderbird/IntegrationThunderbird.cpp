/*
 * Integration shared by Thunderbird and Postbox, where versions, package names, usage pages and
 * steps all depend on `logicielMozilla` and `numeroVersion`. Initialise runs the Mozilla base,
 * sets the profile package names, runs the generic initialisation, and then derives the native
 * manifest path. InitialiseEtapesAjout keeps the activation step so EstIntegrationInstallee can
 * cancel its confirmation. ClientNatifUtiliseParAutreClient scans the other client's profiles
 * before the shared native registration is removed.
 */
#include "IntegrationThunderbird.h"

#include "ActiveConnecteurThunderbird.h"
#include "Catalogues.h"
#include "CopiesConnecteur.h"
#include "DesinstalleClientNatifThunderbird.h"
#include "DesinstalleConnecteurMozilla.h"
#include "EtapePresencePrefsMozilla.h"
#include "EtapeVerifieEnExecution.h"
#include "FichiersMozilla.h"
#include "InstalleClientNatifThunderbird.h"
#include "InstalleConnecteurMozilla.h"
#include "RoutinesRepertoire.h"
#include "VerificationVisibilitayConnecteur.h"

IntegrationThunderbird::IntegrationThunderbird(const UniChaine& identifiant_, ServiceHote* serviceHote_)
    : IntegrationMozillaWin(identifiant_, serviceHote_) {
    // The supported range applies to every entry, "Multiversions" included.
    versionPrecise = true;
}

bool IntegrationThunderbird::DiagnosticEstDisponible() {
    UniChaine message;
    bool elevation = false;
    // The message and elevation flag of the installation check are discarded. The diagnostic is
    // offered only when diagnostic steps exist and the integration is installed.
    return !etapesDiagnostic.empty() && EstIntegrationInstallee(message, elevation);
}

UniChaine IntegrationThunderbird::DonneTexteCompatibilite() {
    const std::locale* catalogue = DonneCatalogueCourant();
    // Each piece is translated on its own and joined with a blank line.
    return _Tr(catalogue, "Versions prises en charge : ") + _Tr(catalogue, "68, 78, 91") + "\n\n" +
           _Tr(catalogue, "*Compatible avec l'Oubliex!");
}

// When the add-on has vanished from every profile, the user's earlier
// confirmation that it was activated no longer holds.
bool IntegrationThunderbird::EstIntegrationInstallee(UniChaine& message, bool& elevationRequise) {
    if (ImplIntegrationLogiciel::EstIntegrationInstallee(message, elevationRequise))
        return true;
    // `etapeActivation` is null until InitialiseEtapesAjout runs, hence the check.
    if (DonneEtatConnecteur() == Absent && etapeActivation)
        etapeActivation->AnnuleConfirmation();
    return false;
}

bool IntegrationThunderbird::ClientNatifUtiliseParAutreClient() {
    // Postbox checks Thunderbird's profiles. Thunderbird, and any other value, checks Postbox's.
    const eLogicielMozilla autre = logicielMozilla == Thunderbird ? Postbox : Thunderbird;
    UniChemin profils = RoutinesRepertoire::DonneDossierDonneesApplicationUtilisateurItinerant();
    profils.AjouteComposantChemin(DonneSousDossierProfilesClient(autre));
    const CopiesConnecteur copies = CopiesConnecteur::De(autre);
    // The first profile holding a copy ends the scan, and it is written to the log.
    for (const UniChemin& profil : DonneListeCheminsDossier(profils)) {
        if (EstProfil(profil) && copies.UneDans(profil + UniChaine("extensions"))) {
            EcritJournal(
                UniChaine::Formate("\tLe client de messagerie native reste enregistré : le profil %s "
                                   "garde le connecteur",
                                   profil),
                true, true);
            return true;
        }
    }
    return false;
}

std::int32_t IntegrationThunderbird::DonneTypeIntegration() {
    return 2;
}

void IntegrationThunderbird::DonneDiagnostic(DiagnosticDeBase& diagnostic) {
    // This calls IntegrationMozilla's diagnostic directly, passing over IntegrationMozillaWin's
    // override.
    IntegrationMozilla::DonneDiagnostic(diagnostic);
}

void IntegrationThunderbird::Initialise() {
    IntegrationMozilla::Initialise();
    InitialiseNomsPaquetsProfil();
    ImplIntegrationLogiciel::Initialise();
    // The manifest lies in the "Bin" folder of the Firefox connector folder.
    cheminManifesteClientNatif = dossierConnecteur.DonneChaineEnEnlevantDernierComposantChemin();
    cheminManifesteClientNatif.AjouteComposantChemin("Firefox");
    cheminManifesteClientNatif.AjouteComposantChemin("Bin");
    cheminManifesteClientNatif.AjouteComposantChemin(nomManifesteClientNatif);
}

UniChaine IntegrationThunderbird::DonneVersionMinimale() {
    // Applications other than the two clients get empty bounds, here and in DonneVersionMaximale.
    switch (logicielMozilla) {
    case Thunderbird:
        return "68.0";
    case Postbox:
        return "7.0";
    default:
        return UniChaine();
    }
}

UniChaine IntegrationThunderbird::DonneVersionMaximale() {
    switch (logicielMozilla) {
    case Thunderbird:
        return "103.0";
    case Postbox:
        return "8.0";
    default:
        return UniChaine();
    }
}

void IntegrationThunderbird::InitialiseNomPaquetConnecteur() {
    // For example, 68 gets the 68+ package and 91 gets the 78+ one. Versions 69 to 77, and 103,
    // leave `nomPaquetConnecteur` unchanged.
    if (logicielMozilla == Thunderbird) {
        // 69 to 77 are supported but have no package.
        if (numeroVersion == 68)
            nomPaquetConnecteur = "Brevalto.Thunderbird.68+.xpi";
        else if (numeroVersion >= 78 && numeroVersion <= 102)
            nomPaquetConnecteur = "Brevalto.Thunderbird.78+.xpi";
    } else if (logicielMozilla == Postbox) {
        nomPaquetConnecteur = "Brevalto.Postbox.7.xpi";
    }
}

void IntegrationThunderbird::InitialiseNomsPaquetsProfil() {
    // Other applications keep their profile names unset.
    if (logicielMozilla != Thunderbird && logicielMozilla != Postbox)
        return;
    const CopiesConnecteur copies = CopiesConnecteur::De(logicielMozilla);
    nomPaquetProfil = copies.paquet;
    nomDossierExtension = copies.dossier;
    nomAncienPaquet = copies.ancien;
}

void IntegrationThunderbird::InitialiseInfosUtilisation() {
    if (logicielMozilla == Thunderbird)
        infosUtilisation.push_back(std::make_shared<InfosUtilisationIntegration>(
            "ConnecteurThunderbirdFr.md", "ConnecteurThunderbirdEn.md", true));
    else if (logicielMozilla == Postbox)
        infosUtilisation.push_back(std::make_shared<InfosUtilisationIntegration>(
            "ConnecteurPostboxFr.md", "ConnecteurPostboxEn.md", true));
    // The client's own usage page, flagged true, comes first; the general page is added for every
    // application.
    infosUtilisation.push_back(
        std::make_shared<InfosUtilisationIntegration>("UtiliseOubliexFr.md", "UtiliseOubliexEn.md", false));
}

// No diagnostic step is added here.
void IntegrationThunderbird::InitialiseEtapesDiagnostic() {}

namespace {

// The step is returned so a caller can keep it, as `etapeActivation` does.
template <typename Etape, typename Integration>
std::shared_ptr<Etape> Ajoute(ListeEtapes& etapes, Integration* integration, std::uint32_t typeEtape) {
    auto etape = std::make_shared<Etape>(integration, typeEtape);
    etapes.push_back(etape);
    return etape;
}

} // namespace

void IntegrationThunderbird::InitialiseEtapesAjout() {
    // The native host is added twice, as a visible step and as an elevated prerequisite, told
    // apart by their type flags.
    Ajoute<EtapeVerifieEnExecution>(etapesAjout, this, Visible | Ajout);
    Ajoute<EtapePresencePrefsMozilla>(etapesAjout, this, Visible | Ajout);
    Ajoute<InstalleClientNatifThunderbird>(etapesAjout, this, Visible | Ajout);
    Ajoute<InstalleConnecteurMozilla>(etapesAjout, this, Visible | Ajout);
    etapeActivation =
        Ajoute<ActiveConnecteurThunderbird>(etapesAjout, this, Visible | ActionManuelle | Ajout);
    Ajoute<InstalleClientNatifThunderbird>(etapesAjout, this, Prerequis | ElevationExigee | Ajout);
    // The visibility check is added only for Thunderbird 78 and later.
    if (logicielMozilla == Thunderbird && numeroVersion >= 78)
        Ajoute<VerificationVisibilitayConnecteur>(etapesAjout, this, Visible | Ajout);
}

void IntegrationThunderbird::InitialiseEtapesSuppression() {
    Ajoute<EtapeVerifieEnExecution>(etapesSuppression, this, Visible);
    Ajoute<DesinstalleConnecteurMozilla>(etapesSuppression, this, Visible);
    // Removing the registration is an elevated prerequisite; it stays while the other client keeps
    // the connector.
    Ajoute<DesinstalleClientNatifThunderbird>(etapesSuppression, this, Prerequis | ElevationExigee);
}
