/*
 * Builds an instruction's two buttons from its step's flags and keeps its directives. Before each
 * showing, it switches the main button and keeps only the directives whose mode carries the bit
 * for that presentation.
 */
#include "InstructionEtapeIntegration.h"

#include "IEtapeIntegration.h"

InstructionEtapeIntegration::InstructionEtapeIntegration(
    IEtapeIntegration* etape, const std::shared_ptr<DirectiveIntegration>& directive) {
    AjouteDirective(directive);
    if (etape == nullptr)
        return;
    const bool ajout = etape->EstEtapeAjout();
    // A manual-action step starts on Continuer and any other on Reessayer; both buttons carry the
    // step's add flag.
    actionPrincipale = std::make_shared<ActionInstructionEtapeIntegration>(
        etape->EstActionManuelle() ? Continuer : Reessayer, ajout);
    actionIgnorer = std::make_shared<ActionInstructionEtapeIntegration>(Ignorer, ajout);
}

void InstructionEtapeIntegration::AjouteDirective(const std::shared_ptr<DirectiveIntegration>& directive) {
    if (directive)
        directives.push_back(directive);
}

void InstructionEtapeIntegration::Prepare(std::int32_t depuis, std::int32_t vers, std::uint32_t bitMode) {
    // Only a button still showing depuis changes, so PrepareContinuer turns Reessayer into
    // Continuer and leaves Continuer as it is; with a null step there is no button to change.
    if (actionPrincipale && actionPrincipale->typeAction == depuis)
        actionPrincipale->MetsTypeAction(vers);
    directivesCourantes.clear();
    for (const std::shared_ptr<DirectiveIntegration>& directive : directives) {
        if (directive->mode & bitMode)
            directivesCourantes.push_back(directive);
    }
    // With no matching directive, directiveCourante keeps whatever value it had before.
    if (!directivesCourantes.empty())
        directiveCourante = 0;
}

void InstructionEtapeIntegration::PrepareContinuer() {
    Prepare(Reessayer, Continuer, DirectiveIntegration::ModeContinuer);
}

void InstructionEtapeIntegration::PrepareReessai() {
    Prepare(Continuer, Reessayer, DirectiveIntegration::ModeReessai);
}
