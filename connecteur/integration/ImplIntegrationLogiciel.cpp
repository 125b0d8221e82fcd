/*
 * Implements the integration answers that do not depend on the software. The constructor splits
 * the identifier into application, version and architecture. Most getters return fields that the
 * discovery hooks fill. Step lists are handed out filtered to their visible members, and requests
 * go to the host service when there is one. Journal lines are skipped for an integration whose
 * version is "VersionIndefinie".
 */
#include "ImplIntegrationLogiciel.h"

#include "Catalogues.h"
#include "ImageCommune.h"
#include "JournalAbs.h"
#include "ReseauIniVireline.h"
#include "RoutinesGeneralesQtGui.h"
#include "RoutinesProcessus.h"
#include "ServiceHote.h"

#include <QIcon>
#include <cstdlib>

ImplIntegrationLogiciel::ImplIntegrationLogiciel(const UniChaine& identifiant_, ServiceHote* serviceHote_)
    : serviceHote(serviceHote_) {
    identifiant = identifiant_;
    // The identifier is cut at each dot: "Outil.12.x86_64" gives application "Outil", version
    // "12", numeroVersion 12 and architecture "x86_64", so logiciel64Bits is 1; with a single part
    // the version stays empty.
    const UniChaineJetonise parties(identifiant_, '.', true, false);
    application = parties[0];
    nomLogiciel = application;
    if (parties.size() >= 2) {
        version = parties[1];
        versionLogiciel = version;
        // Read as atoi would, without its undefined behaviour on overflow.
        numeroVersion = static_cast<std::uint32_t>(
            std::strtol(version.PreteCString(UniChaine::Systeme).c_str(), nullptr, 10));
        // A non-numeric part such as "Multiversions" reads as 0; InitialisePresenceLogiciel later
        // replaces it with the executable's major version.
        numeroVersionMineur = 0;
    }
    // Only "Multiversions" clears versionPrecise; an empty version still counts as precise, so
    // EstVersionLogicielAdmise then checks the range.
    versionPrecise = version != UniChaine("Multiversions");
    if (parties.size() >= 3) {
        architecture = parties[2];
        // Any architecture other than exactly "x86_64" counts as 32-bit, which selects the 32-bit
        // registry view in LisEmplacementRegistre.
        logiciel64Bits = architecture == UniChaine("x86_64") ? 1 : 0;
    }
    dossierConnecteurDansBin = false;
    logicielPresent = false;
}

bool ImplIntegrationLogiciel::DiagnosticEstDisponible() {
    // True once a step has been put into etapesDiagnostic, which DonneEtapesDiagnostic hands out
    // by reference.
    return !etapesDiagnostic.empty();
}

UniChaine ImplIntegrationLogiciel::DonneNomAffichage() {
    // The application compared here shows the translated title "Général" instead of the software's
    // name and edition.
    if (application == UniChaine("Vireline"))
        return _Tr(DonneCatalogueCourant(), "Général");
    return DonneNomLogicielAvecEdition();
}

std::uint64_t ImplIntegrationLogiciel::DonneNombreInfosUtilisation() {
    return infosUtilisation.size();
}

UniChemin ImplIntegrationLogiciel::DonneEmplacementLogiciel() {
    return emplacementLogiciel;
}

bool ImplIntegrationLogiciel::EstVersionIndefinie() {
    return version == UniChaine("VersionIndefinie");
}

std::int32_t ImplIntegrationLogiciel::DonnePreferenceIntegration() {
    // Without the shared settings instance the preference is -1; otherwise it is the value stored
    // for this application, narrowed to 32 bits.
    ReseauIni* reseau = ReseauIniVireline::Instance(false);
    if (reseau == nullptr)
        return -1;
    return static_cast<std::int32_t>(reseau->DonnePreferenceIntegrationZarozez(application));
}

UniChaine ImplIntegrationLogiciel::DonneIdentifiant() {
    return identifiant;
}

UniChaine ImplIntegrationLogiciel::DonneNomApplication() {
    return application;
}

void ImplIntegrationLogiciel::DonneIcone(ImageCommune& image) {
    const UniChemin chemin = emplacementLogiciel + nomExecutable;
    // The path joins the install folder and the executable name; when it is empty, the caller's
    // image is left as it was.
    if (chemin.EstVide())
        return;
    const QIcon icone = RoutinesGeneralesQt::DonneIconDeApplication(chemin);
    QPixmap pixmap;
    // A null icon still reaches Prends, as an empty pixmap.
    if (!icone.isNull())
        pixmap = icone.pixmap(32, 32, QIcon::Normal, QIcon::Off);
    image.Prends(pixmap);
}

namespace {

// Clears the output first so that repeated calls never pile up, and keeps the source order.
void ListeVisibles(const ListeEtapes& source, ListeEtapes& etapes) {
    etapes.clear();
    for (const std::shared_ptr<IEtapeIntegration>& etape : source) {
        if (etape->EstVisible())
            etapes.push_back(etape);
    }
}

} // namespace

void ImplIntegrationLogiciel::DonneEtapesSuppression(ListeEtapes& etapes) {
    ListeVisibles(etapesSuppression, etapes);
}

void ImplIntegrationLogiciel::DonneEtapesAjout(ListeEtapes& etapes) {
    ListeVisibles(etapesAjout, etapes);
}

UniChaine ImplIntegrationLogiciel::DonneNomExecutable() {
    return nomExecutable;
}

UniChaine ImplIntegrationLogiciel::DonneNomLogiciel() {
    return nomLogiciel;
}

UniChaine ImplIntegrationLogiciel::DonneNomLogicielAvecEdition() {
    if (editionLogiciel.EstVide())
        return nomLogiciel;
    return nomLogiciel + " " + editionLogiciel;
}

bool ImplIntegrationLogiciel::EstDisponible() {
    return true;
}

UniChaine ImplIntegrationLogiciel::DonneTexteHote() {
    return texteHote;
}

UniChaine ImplIntegrationLogiciel::DonneTexteAbandon() {
    return texteAbandon;
}

bool ImplIntegrationLogiciel::EstIntegrationDeTypeDeux() {
    return DonneTypeIntegration() == 2;
}

UniChaine ImplIntegrationLogiciel::DonneVersionIntegration() {
    return versionIntegration;
}

UniChaine ImplIntegrationLogiciel::DonneVersionIntegrationInstallee() {
    return versionIntegrationInstallee;
}

UniChaine ImplIntegrationLogiciel::DonneVersionLogiciel() {
    return versionLogiciel;
}

bool ImplIntegrationLogiciel::LogicielEstPresent() {
    return logicielPresent;
}

std::string ImplIntegrationLogiciel::EnvoieRequete(std::string requete) {
    // Without a host service every request is answered with an empty string, as
    // TransmetAuServiceHote answers false.
    if (serviceHote == nullptr)
        return std::string();
    return serviceHote->TraiteRequete(requete);
}

UniChaine ImplIntegrationLogiciel::ConstruitIdEtape(IEtapeIntegration* etape) {
    // The number is the current length of the matching list: with two add steps already held, a
    // new add step of "Outil.12.x86_64" gets "Outil.12.x86_64.Ajout.2".
    const bool ajout = etape->EstEtapeAjout();
    const std::size_t position = ajout ? etapesAjout.size() : etapesSuppression.size();
    return DonneIdentifiant() + (ajout ? ".Ajout." : ".Retrait.") +
           UniChaine::DepuisNombre(static_cast<long long>(position));
}

void ImplIntegrationLogiciel::LanceLogiciel() {
    DemarreLogiciel();
}

bool ImplIntegrationLogiciel::DemarreLogiciel() {
    // When the software already runs, nothing is launched and the answer is false; LanceLogiciel
    // drops this result.
    return !LogicielEstEnExecution() && RoutinesProcessus::LanceDetache(emplacementLogiciel + nomExecutable);
}

void ImplIntegrationLogiciel::MetsVersionIndefinie() {
    // Besides EstVersionIndefinie, this value silences EcritJournal and changes how the location
    // and presence are discovered.
    version = "VersionIndefinie";
}

void ImplIntegrationLogiciel::AssigneTexteHote(UniChaine texte) {
    texteHote = texte;
}

void ImplIntegrationLogiciel::AssigneTexteAbandon(UniChaine texte) {
    texteAbandon = texte;
}

bool ImplIntegrationLogiciel::TransmetAuServiceHote(const UniChaine& demande, void* donnees) {
    if (serviceHote == nullptr)
        return false;
    return serviceHote->TraiteDemande(demande, donnees);
}

ListeEtapes& ImplIntegrationLogiciel::DonneEtapesDiagnostic() {
    return etapesDiagnostic;
}

UniChaine ImplIntegrationLogiciel::DonneTexteOptionnelA() {
    return UniChaine();
}

bool ImplIntegrationLogiciel::EstOptionActivee() {
    return false;
}

UniChaine ImplIntegrationLogiciel::DonneTexteOptionnelB() {
    return UniChaine();
}

UniChemin ImplIntegrationLogiciel::DonneDossierConnecteur() {
    return dossierConnecteur;
}

UniChaine ImplIntegrationLogiciel::DonneNomPaquetConnecteur() {
    return nomPaquetConnecteur;
}

void ImplIntegrationLogiciel::EcritJournal(UniChaine message, bool horodatee, bool vidage) {
    if (!EstVersionIndefinie())
        PreteBoiteNoire().EcritLigne(message, horodatee, vidage);
}

void ImplIntegrationLogiciel::EcritEchec(const UniChaine& cause) {
    // Example: the cause "fichier absent" becomes a tab, the failure prefix and that text, written
    // with a timestamp and flushed at once.
    EcritJournal(UniChaine("\t") + UniChaine(Journal::kPrefixeEchec) + cause, true, true);
}
