#pragma once
// What the agent shows when a step stays unfinished: two buttons and directives.

#include "ActionInstructionEtapeIntegration.h"
#include "DirectiveIntegration.h"
#include "PartageAgent.h"

#include <cstddef>
#include <memory>
#include <vector>

class IEtapeIntegration;

class PARTAGE_AGENT InstructionEtapeIntegration {
public:
    // The step may be null and the directive empty.
    InstructionEtapeIntegration(IEtapeIntegration* etape,
                                const std::shared_ptr<DirectiveIntegration>& directive);
    virtual ~InstructionEtapeIntegration() = default;
    // The presentation after the user acted by hand: first button "Continuer".
    virtual void PrepareContinuer();
    // The presentation for another try: first button "Réessayer".
    virtual void PrepareReessai();

    // An empty directive is ignored.
    void AjouteDirective(const std::shared_ptr<DirectiveIntegration>& directive);

    std::shared_ptr<ActionInstructionEtapeIntegration> actionPrincipale;
    std::shared_ptr<ActionInstructionEtapeIntegration> actionIgnorer;
    std::vector<std::shared_ptr<DirectiveIntegration>> directives;
    std::vector<std::shared_ptr<DirectiveIntegration>> directivesCourantes;
    // Position in directivesCourantes of the directive shown first.
    std::size_t directiveCourante = 0;
    // Kept for the agent; never set by the module.
    std::shared_ptr<void> complement;

private:
    void Prepare(std::int32_t depuis, std::int32_t vers, std::uint32_t bitMode);
};
