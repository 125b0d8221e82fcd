/*
 * Defines an integration step that passes when the connector's button shows on a compose-window
 * toolbar in some profile; both execution and verification ask the integration for that answer.
 */
#include "VerificationVisibilitayConnecteur.h"

#include "Catalogues.h"
#include "IntegrationThunderbird.h"

VerificationVisibilitayConnecteur::VerificationVisibilitayConnecteur(IntegrationThunderbird* integration_,
                                                                     std::uint32_t typeEtape_)
    : ImplEtapeIntegration(integration_, typeEtape_), integrationThunderbird(integration_) {
    MetsTitreTraduit("Affichage du connecteur");
    // The call is qualified, so this class's own directives are set up here.
    VerificationVisibilitayConnecteur::InitialiseDirectives();
}

bool VerificationVisibilitayConnecteur::ExecuteEtape() {
    return integrationThunderbird->ConnecteurEstVisible();
}

// Same check as ExecuteEtape; the message is left untouched.
bool VerificationVisibilitayConnecteur::VerifieEtape(UniChaine&) {
    return integrationThunderbird->ConnecteurEstVisible();
}

void VerificationVisibilitayConnecteur::InitialiseDirectives() {
    const bool francais = Traductions::DonneLanguePourApplicationCourante() == DLocaleFrancais;
    // The help page follows the application's language: French gets the Fr page, and every other
    // language gets the En one.
    const nlohmann::json descripteur = {{"fichierMD", francais ? "VisibilitayConnecteurThunderbirdFr.md"
                                                               : "VisibilitayConnecteurThunderbirdEn.md"}};
    // The mode flags are combined with a bitwise or, so the directive offers both continuing and
    // retrying.
    instruction->AjouteDirective(
        CreeDirective(descripteur, DirectiveIntegration::ModeContinuer | DirectiveIntegration::ModeReessai));
}
