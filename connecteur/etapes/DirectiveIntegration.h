#pragma once
// One explanatory Markdown text of a step's instruction, with its images.

#include "ImageDirective.h"
#include "PartageAgent.h"
#include "UniChaine.h"

#include <cstdint>
#include <memory>
#include <vector>

class PARTAGE_AGENT DirectiveIntegration {
public:
    // Presentations that show the directive.
    enum Mode : std::uint32_t { ModeContinuer = 0x01, ModeReessai = 0x02 };

    // Kept for the agent; the module leaves it empty.
    std::vector<std::shared_ptr<void>> elements;
    std::vector<std::shared_ptr<ImageDirective>> images;
    UniChaine texte;
    std::uint32_t mode = 0;
};
