#pragma once
// Where one integration stands for the user: one state, the command that moves it
// on, and the facts that go with that state, read once from the module.

#include "IIntegrationLogiciel.h"

#include <QString>

class EtatIntegration {
public:
    enum Etat {
        // An interrupted run left it aside: the module discovered nothing.
        Abandonnee,
        Absente,
        // The client is installed, in a version the connector does not take.
        NonPriseEnCharge,
        NonAjoutee,
        // A copy of the connector is there, a step is still to be done.
        AjoutInacheve,
        // The copy installed is older than the connector the agent carries.
        MiseAJourDisponible,
        Ajoutee
    };

    // Asks the module once: its add verification writes in the journal.
    static EtatIntegration Releve(IIntegrationLogiciel& integration);

    // The state for scripts: the same code in every language.
    const char* Code() const;
    // What the agent must be given to move on ("add Thunderbird"); empty when
    // nothing is to be done.
    QString CommandeSuivante() const;
    // The client's executable is there, whether its version is taken or not.
    bool LogicielTrouve() const;

    Etat etat = Absente;
    QString nom;
    QString application;
    QString identifiant;
    QString compatibilite;
    bool enExecution = false;
    // Known when the client is found.
    QString emplacement;
    QString versionLogiciel;
    // Known when the client is taken; empty when there is none.
    QString versionConnecteur;
    QString versionConnecteurInstalle;
    // The module's words for the step left, while an add is under way.
    QString etapeInachevee;
    QString texteAbandon;

private:
    void ReleveClient(IIntegrationLogiciel& integration);
    void ReleveConnecteur(IIntegrationLogiciel& integration);
};
