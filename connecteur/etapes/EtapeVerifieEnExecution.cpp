/*
 * A step that passes only when the integration reports its software is not running. It carries one
 * shared directive, shown in both the continue and retry presentations. The directive's Markdown
 * file is chosen by the current language, the French file in French and the English one otherwise,
 * with the software's name as parameter {1}.
 */
#include "EtapeVerifieEnExecution.h"

#include "Catalogues.h"
#include "IIntegrationLogiciel.h"

EtapeVerifieEnExecution::EtapeVerifieEnExecution(IIntegrationLogiciel* integration_, std::uint32_t typeEtape_)
    : ImplEtapeIntegration(integration_, typeEtape_ | VerifieEnExecution) {
    MetsTitreTraduit("Fermeture du logiciel");
    // Needed because the base constructor adds no directive; the qualified call adds this class's
    // directive even if a subclass overrides InitialiseDirectives.
    EtapeVerifieEnExecution::InitialiseDirectives();
}

// There is nothing to do but to check.
bool EtapeVerifieEnExecution::ExecuteEtape() {
    UniChaine message;
    return VerifieEtape(message);
}

bool EtapeVerifieEnExecution::VerifieEtape(UniChaine&) {
    return !integration->LogicielEstEnExecution();
}

nlohmann::json DescripteurDirectiveCommune(const char* nomFrancais, const char* nomAnglais,
                                           IIntegrationLogiciel& integration) {
    const bool francais = Traductions::DonneLanguePourApplicationCourante() == DLocaleFrancais;
    return {{"fichierMD", francais ? nomFrancais : nomAnglais},
            {"parametres", nlohmann::json::array({integration.DonneNomLogicielAvecEdition().PreteCString()})},
            {"ressSpec", false}};
}

void EtapeVerifieEnExecution::InitialiseDirectives() {
    const nlohmann::json descripteur =
        DescripteurDirectiveCommune("DirectiveEnExecution_fr.md", "DirectiveEnExecution_en.md", *integration);
    instruction->AjouteDirective(
        CreeDirective(descripteur, DirectiveIntegration::ModeContinuer | DirectiveIntegration::ModeReessai));
}
