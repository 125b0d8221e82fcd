/*
 * Pure virtual operations through which the agent asks an integration about its software
 * (presence, location, names, versions), gets its add, removal and diagnostic steps, passes
 * requests to the host service and sets the integration's state flags. Because the agent calls by
 * position, a new operation can only go after the last one, as ImplIntegrationLogiciel does with
 * its own additions.
 */
#pragma once
// The integration contract between the agent and the module: one piece of
// software into which the connector can be added. The agent calls these
// operations by their position: their order must never change.

#include "ContenuInfosUtilisation.h"
#include "IEtapeIntegration.h"
#include "PartageAgent.h"
#include "UniChemin.h"

#include <cstdint>
#include <string>

class DiagnosticDeBase;
class ImageCommune;

class PARTAGE_AGENT IIntegrationLogiciel {
public:
    virtual ~IIntegrationLogiciel() = default;
    virtual bool DiagnosticEstDisponible() = 0;
    virtual UniChaine DonneNomAffichage() = 0;
    virtual bool PossedeInfosUtilisation() = 0;
    virtual std::uint64_t DonneNombreInfosUtilisation() = 0;
    virtual UniChemin DonneEmplacementLogiciel() = 0;
    // The message and elevationRequise are out parameters filled by the call, as on
    // EstIntegrationInstallee.
    virtual bool EstIntegrationDesinstallee(UniChaine& message, bool& elevationRequise) = 0;
    virtual bool EstVersionIndefinie() = 0;
    virtual std::int32_t DonnePreferenceIntegration() = 0;
    virtual UniChaine DonneTexteCompatibilite() = 0;
    virtual UniChaine DonneIdentifiant() = 0;
    virtual UniChaine DonneNomApplication() = 0;
    virtual void DonneIcone(ImageCommune& image) = 0;
    virtual ContenuInfosUtilisation DonneInfosUtilisation() = 0;
    // In ImplIntegrationLogiciel's diagnostic, the message from a false answer is shown as the
    // reason the integration is incomplete.
    virtual bool EstIntegrationInstallee(UniChaine& message, bool& elevationRequise) = 0;
    // The caller's list is filled; ImplIntegrationLogiciel clears it first and keeps only the
    // visible steps.
    virtual void DonneEtapesSuppression(ListeEtapes& etapes) = 0;
    virtual void DonneEtapesAjout(ListeEtapes& etapes) = 0;
    virtual UniChaine DonneNomExecutable() = 0;
    virtual UniChaine DonneNomLogiciel() = 0;
    virtual UniChaine DonneNomLogicielAvecEdition() = 0;
    virtual std::int32_t DonneTypeIntegration() = 0;
    virtual bool EstDisponible() = 0;
    virtual UniChaine DonneTexteHote() = 0;
    virtual UniChaine DonneTexteAbandon() = 0;
    virtual bool EstIntegrationDeTypeDeux() = 0;
    virtual UniChaine DonneVersionIntegration() = 0;
    virtual UniChaine DonneVersionIntegrationInstallee() = 0;
    virtual UniChaine DonneVersionLogiciel() = 0;
    virtual bool LogicielEstPresent() = 0;
    virtual void MetsEtatIACH(bool etat) = 0;
    virtual std::string EnvoieRequete(std::string requete) = 0;
    virtual void DonneDiagnostic(DiagnosticDeBase& diagnostic) = 0;
    // ImplIntegrationLogiciel numbers the identifier with the current length of the step's list,
    // so the number matches the step's place only when this runs before the step is appended.
    virtual UniChaine ConstruitIdEtape(IEtapeIntegration* etape) = 0;
    virtual void LanceLogiciel() = 0;
    virtual bool LogicielEstEnExecution() = 0;
    virtual void MetsVersionIndefinie() = 0;
    virtual void AssigneTexteHote(UniChaine texte) = 0;
    virtual void AssigneTexteAbandon(UniChaine texte) = 0;
    // In ImplIntegrationLogiciel, donnees goes untouched to the host service's TraiteDemande.
    virtual bool TransmetAuServiceHote(const UniChaine& demande, void* donnees) = 0;
    // Returned by reference, so the caller can fill the list the integration keeps; in
    // ImplIntegrationLogiciel, DiagnosticEstDisponible turns true once it holds a step.
    virtual ListeEtapes& DonneEtapesDiagnostic() = 0;
    virtual UniChaine DonneTexteOptionnelA() = 0;
    virtual bool EstOptionActivee() = 0;
    virtual UniChaine DonneTexteOptionnelB() = 0;
    virtual bool EstIntegrationAbandonnee() = 0;
    virtual bool DonneEtatIACH() = 0;
    virtual bool DonneEtatIR() = 0;
    virtual void MetsEtatIR(bool etat) = 0;
    virtual void MetsIntegrationAbandonnee(bool abandonnee) = 0;
    virtual void Initialise() = 0;
    virtual bool DesinstallePrerequis() = 0;
    virtual bool InstallePrerequis() = 0;
};
