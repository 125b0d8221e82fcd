/*
 * Behaviour shared by the Mozilla integrations. Initialise maps the application name to its client
 * and add-on id, builds the profiles folder under the user's roaming application data, and
 * collects each profile's extensions folder. DonneEtatConnecteur walks the inventories beside
 * those folders, and DemarreEtAttendsConnecteur watches them while it waits for a started client.
 * InitialiseDossierProfiles must run before the list is rebuilt, because the list is read from
 * dossierProfiles.
 */
#include "IntegrationMozilla.h"

#include "FichiersMozilla.h"
#include "IdentifiantsExtensions.h"
#include "RoutinesConnexionVireline.h"
#include "RoutinesFichier.h"
#include "RoutinesRepertoire.h"
#include "SurveillanceFichiers.h"
#include "ZivDossiers.h"
#include "ZivFichier.h"

#include <QDeadlineTimer>
#include <chrono>

IntegrationMozilla::IntegrationMozilla(const UniChaine& identifiant_, ServiceHote* serviceHote_)
    : ImplIntegrationLogiciel(identifiant_, serviceHote_) {}

namespace {

struct Application {
    const char* nom;
    eLogicielMozilla logiciel;
    const char* extension;
};

const Application kApplications[] = {
    {"Firefox", Firefox, IdentifiantsExtensions::kFirefox},
    {"Thunderbird", Thunderbird, IdentifiantsExtensions::kThunderbird},
    {"Postbox", Postbox, IdentifiantsExtensions::kPostbox},
};

} // namespace

void IntegrationMozilla::Initialise() {
    EcritJournal("IntegrationMozilla::Initialise - debut < " + identifiant + " >", false, true);
    // A call that arrives while an earlier one is still initialising marks the integration
    // abandoned instead of running twice. Once it is abandoned, later calls find nothing.
    if (EstIntegrationAbandonnee()) {
        // nothing to discover
    } else if (EstInitialisationEnCours()) {
        MetsIntegrationAbandonnee(true);
    } else {
        MetsInitialisationEnCours(true);
        // An application name that matches no row leaves logicielMozilla and identifiantExtension
        // unchanged.
        for (const Application& a : kApplications) {
            if (application == UniChaine(a.nom)) {
                logicielMozilla = a.logiciel;
                identifiantExtension = a.extension;
                break;
            }
        }
        InitialiseDossierProfiles();
        InitialiseDossierListeProfilesExtension();
        MetsInitialisationEnCours(false);
    }
    EcritJournal("IntegrationMozilla::Initialise - fin < " + identifiant + " >", false, true);
}

bool IntegrationMozilla::DossierProfilesExiste() {
    return RoutinesFichier::FichierExiste(dossierProfiles);
}

bool IntegrationMozilla::EstConnecteurDansChaqueProfil() const {
    // An empty list never counts as every profile: 0 profiles and 0 copies gives false.
    return !dossiersExtensions.empty() && profilsAvecCopieAJour == dossiersExtensions.size();
}

bool IntegrationMozilla::EstConnecteurDansUnProfil() const {
    return copieDansUnProfil;
}

void IntegrationMozilla::InitialiseDossierProfiles() {
    EcritJournal("\tIntegrationMozilla::InitialiseDossierProfiles - debut < " + identifiant + " >", true,
                 true);
    dossierProfiles = RoutinesRepertoire::DonneDossierDonneesApplicationUtilisateurItinerant();
    // The subfolder comes from the derived class, so each client names its own place under the
    // roaming application data.
    dossierProfiles.AjouteComposantChemin(DonneSousDossierProfiles());
    EcritJournal("\tIntegrationMozilla::InitialiseDossierProfiles - fin < " + identifiant + " >", true, true);
}

void IntegrationMozilla::InitialiseDossierListeProfilesExtension() {
    EcritJournal("\tIntegrationMozilla::InitialiseDossierListeProfilesExtension - debut < " + identifiant +
                     " >",
                 true, true);
    // The list is cleared first so a repeated call rebuilds it instead of appending. Each entry of
    // the profiles folder is kept only when it passes EstProfil.
    dossiersExtensions.clear();
    for (const UniChemin& entree : DonneListeCheminsDossier(dossierProfiles))
        AjouteDossierExtensions(entree);
    EcritJournal("\tIntegrationMozilla::InitialiseDossierListeProfilesExtension - fin < " + identifiant +
                     " >",
                 true, true);
}

bool IntegrationMozilla::EstProfil(const UniChemin& dossier) {
    bool estDossier = false;
    // The tests stop at the first failure: the path must exist, must not be .DS_Store, must be a
    // folder and must hold extensions.json. estDossier is read only after FichierExiste has set
    // it.
    return RoutinesFichier::FichierExiste(dossier) &&
           dossier.DonneDernierComposantChemin() != UniChaine(".DS_Store") &&
           ziv::Fichier::FichierExiste(dossier, estDossier) && estDossier &&
           RoutinesFichier::FichierExiste(dossier + UniChaine("extensions.json"));
}

void IntegrationMozilla::AjouteDossierExtensions(const UniChemin& profil) {
    if (!EstProfil(profil))
        return;
    const UniChemin extensions = profil + UniChaine("extensions");
    // Created so that the add step can copy the package into it; a failure is ignored.
    if (!RoutinesFichier::FichierExiste(extensions))
        ziv::CreeDossier(extensions, true);
    dossiersExtensions.push_back(extensions);
}

void IntegrationMozilla::EcritEchecLecture(const UniChemin& fichier, bool ouverture) {
    EcritJournal((ouverture ? "\tÉchec à l’ouverture du fichier :"
                            : "\tException inattendue lors de la lecture du fichier :") +
                     fichier,
                 true, true);
    EcritEchec(UniChaine::Formate("un fichier du profil est illisible : %s", fichier));
}

// Every add-on that a profile's "extensions.json" lists. A fault ends the
// file's walk and is journaled, each time the file is walked.
void IntegrationMozilla::ParcoursExtensions(
    const UniChemin& fichier, const std::function<void(const ListeExtensionsProfil::Extension&)>& traite) {
    const std::shared_ptr<const ListeExtensionsProfil> liste = ListeExtensionsProfil::Donne(fichier);
    // An exception from the walk or the callback stops it and is journaled as a read failure. Only
    // a walk that completes goes on to report a fault the list itself recorded.
    try {
        for (const ListeExtensionsProfil::Extension& extension : liste->extensions)
            traite(extension);
    } catch (...) {
        EcritEchecLecture(fichier, false);
        return;
    }
    if (liste->defaut != DefautFichierProfil::Aucun)
        EcritEchecLecture(fichier, liste->defaut == DefautFichierProfil::Ouverture);
}

void IntegrationMozilla::DemarreEtAttendsConnecteur() {
    constexpr std::chrono::seconds kAttente{20};
    // Watched before the start, so that an early change is seen.
    SurveillanceFichiers surveillance(DonneListesExtensions(), SurveillanceFichiers::AvecFenetres);
    if (!DemarreLogiciel())
        return;
    const QDeadlineTimer limite(kAttente);
    // Each turn waits for a watched file to change, and all turns share one 20 s deadline. A
    // change that leaves the add-on absent just leads to another wait. A failed start returns
    // without waiting at all.
    while (!LogicielEstEnExecution() || DonneEtatConnecteur() == Absent) {
        if (!surveillance.AttendsChangement(limite)) {
            EcritJournal(UniChaine::Formate("\tLe logiciel démarré n’est pas ouvert ou ne liste pas le "
                                            "connecteur après %d s",
                                            static_cast<int>(kAttente.count())),
                         true, true);
            return;
        }
    }
}

std::vector<UniChemin> IntegrationMozilla::DonneListesExtensions() const {
    std::vector<UniChemin> fichiers;
    for (const UniChemin& dossier : dossiersExtensions)
        fichiers.push_back(dossier.DonneChaineEnEnlevantDernierComposantChemin() +
                           UniChaine("extensions.json"));
    return fichiers;
}

eEtatConnecteur IntegrationMozilla::DonneEtatConnecteur() {
    eEtatConnecteur etat = Absent;
    const std::string recherche = identifiantExtension.PreteCString();
    // Every match overwrites etat, so the last profile that lists the add-on decides. Active in
    // the first profile and inactive in the second gives Inactif.
    for (const UniChemin& fichier : DonneListesExtensions()) {
        if (!RoutinesFichier::FichierExiste(fichier))
            continue;
        ParcoursExtensions(fichier, [&](const ListeExtensionsProfil::Extension& extension) {
            if (extension.id == recherche)
                etat = extension.active.Vaut() ? Actif : Inactif;
        });
    }
    return etat;
}

UniChaine IntegrationMozilla::DonneVersionInstallRdf(const UniChemin& fichier, bool json) {
    try {
        const std::string texte = LisTexteUtf8(fichier);
        if (!json)
            return DonneVersionRdf(texte);
        // A manifest without a string "version" throws from at or get and gives empty, as does a
        // file that cannot be opened.
        return UniChaine(nlohmann::json::parse(texte).at("version").get<std::string>());
    } catch (...) {
        return UniChaine();
    }
}

UniChemin IntegrationMozilla::DonneCheminCopieDiagnostic(const UniChaine& profil, const UniChaine& entree) {
    UniChemin chemin = RoutinesConnexionVireline::DonneDossierTemporaireDuCorvikInfos();
    chemin.AjouteComposantChemin(DonneNomLogiciel());
    chemin.AjouteComposantChemin(DonneNomLogiciel());
    chemin.AjouteComposantChemin(profil);
    chemin.AjouteComposantChemin(entree);
    // The folder is created with its parents so that a copy into it can succeed. The path is
    // returned whether or not the creation worked.
    ziv::CreeDossier(chemin, true);
    return chemin;
}
