/*
 * Gives each step-action button its label. The label is translated from a French source text
 * chosen by action type and, for Ignorer, by whether the run adds or removes.
 */
#include "ActionInstructionEtapeIntegration.h"

#include "Catalogues.h"

namespace {

const char* TexteSource(std::int32_t type, bool ajout) {
    switch (type) {
    case Ignorer:
        return ajout ? "Ignorer cette intégration" : "Ignorer ce retrait";
    case Continuer:
        return "Continuer";
    case Reessayer:
        return "Réessayer";
    default:
        // Aucune and unknown types have no text, so the label is left as it was.
        return nullptr;
    }
}

} // namespace

ActionInstructionEtapeIntegration::ActionInstructionEtapeIntegration(std::int32_t type, bool ajout)
    : typeAction(type), estAjout(ajout) {
    if (const char* texte = TexteSource(type, ajout))
        libelle = _Tr(DonneCatalogueCourant(), texte);
}

void ActionInstructionEtapeIntegration::MetsTypeAction(std::int32_t type) {
    typeAction = type;
    if (const char* texte = TexteSource(type, estAjout))
        libelle = _Tr(DonneCatalogueCourant(), texte);
}
