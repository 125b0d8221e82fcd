#pragma once
// One integration's diagnostic as the agent shows it: which checks the block
// holds, and the properties and lines the module wrote.

#include "DiagnosticDeBase.h"
#include "IIntegrationLogiciel.h"

#include <QString>
#include <utility>
#include <vector>

class BlocDiagnostic {
public:
    enum Genre {
        // An integration of undetermined version: the software found, whatever
        // its version, which it never checks.
        LogicielInstalle,
        // The integration that adds the connector, for the versions it takes.
        Connecteur
    };

    // Has the integration fill `diagnostic`, then keeps what it wrote.
    static BlocDiagnostic Releve(IIntegrationLogiciel& integration, DiagnosticDeBase& diagnostic);

    // The kind of block for scripts: the same code in every language.
    const char* Code() const;
    // The kind of block in words.
    QString Titre() const;

    Genre genre = Connecteur;
    QString nom;
    QString application;
    QString identifiant;
    std::vector<std::pair<QString, QString>> proprietes;
    // Each line without its line feeds at the end, the second text after the separator.
    std::vector<QString> lignes;
};
