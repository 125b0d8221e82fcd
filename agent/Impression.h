#pragma once
// What the agent prints of the module's objects, as text for a terminal; the
// Markdown of instructions and usage pages is rendered, each image shown by its
// file in the machine folder.

#include "ContenuInfosUtilisation.h"
#include "DiagnosticDeBase.h"
#include "IIntegrationLogiciel.h"
#include "InstructionEtapeIntegration.h"

#include <QString>
#include <memory>
#include <ostream>
#include <vector>

class Impression {
public:
    // `gras`: the output is a terminal that shows bold.
    explicit Impression(std::ostream& sortie, bool gras = false);

    std::ostream& Flux() { return sortie; }

    // Name, presence, location, versions, compatibility and state of an integration.
    void Integration(IIntegrationLogiciel& integration);
    // The selected directives, from the one shown first, then the two buttons.
    void Instruction(const InstructionEtapeIntegration& instruction);
    // The properties as "label : value", then the lines.
    void Diagnostic(IIntegrationLogiciel& integration, const DiagnosticDeBase& diagnostic);
    // The table of contents, then the text.
    void Utilisation(const ContenuInfosUtilisation& contenu);

    // The selected directives of an instruction, from the one shown first.
    static std::vector<std::shared_ptr<DirectiveIntegration>>
    DirectivesMontrees(const InstructionEtapeIntegration& instruction);
    // The data URL of an image of the directive (given as a file name, or already
    // as a data URL); empty when the directive has no such image.
    static QString UrlImage(const DirectiveIntegration* directive, const QString& cible);

private:
    void Titre(IIntegrationLogiciel& integration);
    void Propriete(const UniChaine& libelle, const UniChaine& valeur);
    // Markdown as the terminal shows it, its images written as files.
    QString Markdown(const UniChaine& texte, const DirectiveIntegration* directive) const;

    std::ostream& sortie;
    bool gras;
};
