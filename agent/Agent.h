#pragma once
// The agent's commands, from the command line to the exit code.

#include "ErreurAgent.h"
#include "LigneDeCommande.h"

#include <QStringList>
#include <istream>
#include <ostream>

class CatalogueIntegrations;
class ChargeurModule;
class IIntegrationLogiciel;
class ServiceHoteAgent;
class VerrouFichier;

class Agent {
public:
    Agent(std::istream& entree, std::ostream& sortie, std::ostream& erreurs);

    // Every failure ends here as a message on the error output and its exit code.
    int Execute(const QStringList& arguments);

private:
    CodeSortie Commande(const LigneDeCommande& ligne);
    void PrendsMachine(VerrouFichier& machine);
    CodeSortie CommandeDuModule(const LigneDeCommande& ligne);
    CodeSortie Auxiliaire(const LigneDeCommande& ligne);

    CodeSortie Liste(const LigneDeCommande& ligne, const CatalogueIntegrations& integrations);
    CodeSortie Execution(const LigneDeCommande& ligne, IIntegrationLogiciel& integration,
                         ServiceHoteAgent& service);
    CodeSortie Diagnostic(const LigneDeCommande& ligne, const ChargeurModule& module,
                          const CatalogueIntegrations& integrations, ServiceHoteAgent& service);
    CodeSortie Utilisation(const LigneDeCommande& ligne, IIntegrationLogiciel& integration);
    CodeSortie Leve(IIntegrationLogiciel& integration);

    std::istream& entree;
    std::ostream& sortie;
    std::ostream& erreurs;
};
