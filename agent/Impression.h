#pragma once
// What the agent prints of the module's objects, as plain text.

#include "ContenuInfosUtilisation.h"
#include "DiagnosticDeBase.h"
#include "IIntegrationLogiciel.h"
#include "InstructionEtapeIntegration.h"

#include <ostream>

class Impression {
public:
    explicit Impression(std::ostream& sortie);

    std::ostream& Flux() { return sortie; }

    // Name, presence, location, versions, compatibility and state of an integration.
    void Integration(IIntegrationLogiciel& integration);
    // The selected directives, from the one shown first, then the two buttons.
    void Instruction(const InstructionEtapeIntegration& instruction);
    // The properties as "label : value", then the lines.
    void Diagnostic(IIntegrationLogiciel& integration, const DiagnosticDeBase& diagnostic);
    // The table of contents, then the text.
    void Utilisation(const ContenuInfosUtilisation& contenu);

    // Markdown with every image shown by its name: the file name of the link, or
    // its description when the image is already embedded as a data URL.
    static UniChaine MarkdownEnTexte(const UniChaine& markdown);

private:
    void Titre(IIntegrationLogiciel& integration);
    void Propriete(const UniChaine& libelle, const UniChaine& valeur);

    std::ostream& sortie;
};
