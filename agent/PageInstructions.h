#pragma once
// The instructions shown during an add or removal run, as one HTML page: each
// step's directives rendered from their Markdown with their images embedded,
// then its buttons. It grows with the run, so that the user can keep it open
// beside the terminal.

#include "InstructionEtapeIntegration.h"

#include <QString>
#include <string>

class PageInstructions {
public:
    // `application` names the software in the page's title.
    explicit PageInstructions(const QString& application);

    // The instruction of a step, as `etape` announces it ("[5/5] Activation du connecteur").
    void Ajoute(const QString& etape, const InstructionEtapeIntegration& instruction);
    bool EstVide() const { return sections.empty(); }

    // The whole document, UTF-8.
    std::string Html() const;

private:
    static std::string Directive(const DirectiveIntegration& directive);
    static std::string Boutons(const InstructionEtapeIntegration& instruction);

    QString application;
    std::string sections;
};
