/*
 * The common base of the integrations. It answers the contract from protected fields that hold the
 * identifier's parts and the facts that discovery finds. Pure hooks such as
 * DonneCleEmplacementLogiciel and InitialiseNomExecutable are left to each software's subclass.
 * The base reads the registry, checks the executable, tests the version range and builds the
 * diagnostic from those values. InitialisePresenceLogiciel reads emplacementLogiciel and
 * nomExecutable, so both must be set before it runs.
 */
#pragma once
// The part of the integration contract that does not depend on the software:
// identifier, discovered facts, step lists, run markers, runs, discovery, usage
// page and the common diagnostic. Subclasses fill the discovery hooks.

#include "IIntegrationLogiciel.h"
#include "InfosUtilisationIntegration.h"

#include <memory>
#include <vector>

class ServiceHote;

class ImplIntegrationLogiciel : public IIntegrationLogiciel {
public:
    // Reads application, version and architecture from the dot-separated parts of identifiant;
    // serviceHote may be null.
    ImplIntegrationLogiciel(const UniChaine& identifiant, ServiceHote* serviceHote);

    // IIntegrationLogiciel
    bool DiagnosticEstDisponible() override;
    UniChaine DonneNomAffichage() override;
    bool PossedeInfosUtilisation() override;
    std::uint64_t DonneNombreInfosUtilisation() override;
    UniChemin DonneEmplacementLogiciel() override;
    bool EstIntegrationDesinstallee(UniChaine& message, bool& elevationRequise) override;
    bool EstVersionIndefinie() override;
    std::int32_t DonnePreferenceIntegration() override;
    UniChaine DonneIdentifiant() override;
    UniChaine DonneNomApplication() override;
    void DonneIcone(ImageCommune& image) override;
    ContenuInfosUtilisation DonneInfosUtilisation() override;
    bool EstIntegrationInstallee(UniChaine& message, bool& elevationRequise) override;
    void DonneEtapesSuppression(ListeEtapes& etapes) override;
    void DonneEtapesAjout(ListeEtapes& etapes) override;
    UniChaine DonneNomExecutable() override;
    UniChaine DonneNomLogiciel() override;
    UniChaine DonneNomLogicielAvecEdition() override;
    bool EstDisponible() override;
    UniChaine DonneTexteHote() override;
    UniChaine DonneTexteAbandon() override;
    bool EstIntegrationDeTypeDeux() override;
    UniChaine DonneVersionIntegration() override;
    UniChaine DonneVersionIntegrationInstallee() override;
    UniChaine DonneVersionLogiciel() override;
    bool LogicielEstPresent() override;
    void MetsEtatIACH(bool etat) override;
    std::string EnvoieRequete(std::string requete) override;
    void DonneDiagnostic(DiagnosticDeBase& diagnostic) override;
    UniChaine ConstruitIdEtape(IEtapeIntegration* etape) override;
    void LanceLogiciel() override;
    void MetsVersionIndefinie() override;
    void AssigneTexteHote(UniChaine texte) override;
    void AssigneTexteAbandon(UniChaine texte) override;
    bool TransmetAuServiceHote(const UniChaine& demande, void* donnees) override;
    ListeEtapes& DonneEtapesDiagnostic() override;
    UniChaine DonneTexteOptionnelA() override;
    bool EstOptionActivee() override;
    UniChaine DonneTexteOptionnelB() override;
    bool EstIntegrationAbandonnee() override;
    bool DonneEtatIACH() override;
    bool DonneEtatIR() override;
    void MetsEtatIR(bool etat) override;
    void MetsIntegrationAbandonnee(bool abandonnee) override;
    void Initialise() override;
    bool DesinstallePrerequis() override;
    bool InstallePrerequis() override;

    // Operations added after those of the contract, in this order.
    virtual bool DonneEtatIT();
    virtual bool EstInitialisationEnCours();
    virtual void MetsEtatIT(bool etat);
    virtual void MetsInitialisationEnCours(bool enCours);
    virtual UniChemin DonneDossierConnecteur();
    virtual UniChaine DonneNomPaquetConnecteur();
    // The key whose "Path" value gives the install folder, read under HKEY_LOCAL_MACHINE and then
    // HKEY_CURRENT_USER.
    virtual UniChaine DonneCleEmplacementLogiciel() = 0;
    virtual UniChaine DonneVersionMinimale();
    virtual UniChaine DonneVersionMaximale();
    // By default, any version is accepted when versionPrecise is false; otherwise the range runs
    // from DonneVersionMinimale up to DonneVersionMaximale, the maximum excluded.
    virtual bool EstVersionLogicielAdmise(UniChaine version);
    // The common connectors folder, then the application, then "Bin" when dossierConnecteurDansBin
    // is set.
    virtual void InitialiseDossierConnecteur();
    virtual void InitialiseEditionLogiciel();
    virtual void InitialiseEmplacementLogiciel();
    virtual void InitialiseEtapesSuppression() = 0;
    virtual void InitialiseEtapesDiagnostic();
    virtual void InitialiseEtapesAjout() = 0;
    virtual void InitialiseInfosUtilisation() = 0;
    virtual void InitialiseNomPaquetConnecteur() = 0;
    virtual void PrepareInitialisation();
    virtual void InitialiseNomExecutable() = 0;
    // Needs the folder and the executable to exist; it also rewrites versionLogiciel from
    // numeroVersion.
    virtual void InitialisePresenceLogiciel();
    virtual void InitialiseVersionIntegration() = 0;
    virtual void InitialiseVersionIntegrationInstallay() = 0;
    virtual void InitialiseVersionLogiciel() = 0;

    // Starts the software when it is not running; true when it was started now.
    bool DemarreLogiciel();
    // Whether an installed connector version is up to date with the one this integration carries.
    bool DonneSiVersionConnecteurEstValide(const UniChaine& version, UniCaractere separateur);

protected:
    // The journal line, unless the integration is a "VersionIndefinie" one.
    void EcritJournal(UniChaine message, bool horodatee, bool vidage);
    // A journal line telling why the work failed, which the agent shows to the user.
    void EcritEchec(const UniChaine& cause);

    UniChaine identifiant;
    UniChaine application;
    // "Multiversions", "VersionIndefinie" or a number; MetsVersionIndefinie can set the second
    // after construction.
    UniChaine version;
    // The identifier's version as a number, replaced by the executable's major version when
    // version is "VersionIndefinie" or "Multiversions".
    std::uint32_t numeroVersion = 0;
    // Set to 0 by the constructor; DonneVersionMinimale pairs it with numeroVersion.
    std::uint32_t numeroVersionMineur = 0;
    UniChaine architecture;
    // Adds a "Bin" level to dossierConnecteur; the constructor sets it to false.
    bool dossierConnecteurDansBin = false;
    UniChemin dossierConnecteur;
    UniChaine nomPaquetConnecteur;
    UniChemin cheminPaquetConnecteur;
    // Set by InitialisePresenceLogiciel: true when the executable exists and its version is
    // admitted.
    bool logicielPresent = false;
    UniChemin emplacementLogiciel;
    UniChaine nomExecutable;
    UniChaine nomLogiciel;
    UniChaine versionLogiciel;
    UniChaine editionLogiciel;
    UniChaine versionIntegration;
    UniChaine versionIntegrationInstallee;
    UniChaine texteAbandon;
    UniChaine texteHote;
    // False only for "Multiversions", where every executable version is admitted.
    bool versionPrecise = false;
    // May be null; EnvoieRequete then answers with an empty string and TransmetAuServiceHote with
    // false.
    ServiceHote* serviceHote = nullptr;
    UniChaine texteInfosUtilisation;
    SommaireInfosUtilisation sommaireInfosUtilisation;
    // The current sizes of these lists give the number in the next identifier that
    // ConstruitIdEtape builds.
    ListeEtapes etapesAjout;
    ListeEtapes etapesSuppression;
    ListeEtapes etapesDiagnostic;
    std::vector<std::shared_ptr<InfosUtilisationIntegration>> infosUtilisation;
    // 1 for an "x86_64" architecture; a "VersionIndefinie" integration found only in the 32-bit
    // registry view falls back to 0.
    std::uint32_t logiciel64Bits = 0;

private:
    bool PeutCommencer();
    bool PoseMarqueurEnCours();
    bool PeutVerifier(const char* ligneInterruption);
    bool DonneMarqueur(const char* nom);
    void MetsMarqueur(const char* nom, bool valeur);
    UniChaine DonneTexteEtapeInachevee(IEtapeIntegration& etape);
    void EcritPresenceLogiciel();
    // The registry view is chosen by logiciel64Bits.
    UniChaine LisEmplacementRegistre(const UniChaine& ruche, const UniChaine& cle);
    UniChaine TexteDesInfosUtilisation(const InfosUtilisationIntegration& infos);
    bool AjouteProprietesLogicielPresent(DiagnosticDeBase& diagnostic);
    void AjouteRegistreVireline(DiagnosticDeBase& diagnostic);
};
