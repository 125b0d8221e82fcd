#include "ActiveConnecteurThunderbird.h"

#include "Catalogues.h"
#include "IntegrationThunderbird.h"

ActiveConnecteurThunderbird::ActiveConnecteurThunderbird(IntegrationThunderbird* integration_,
                                                         std::uint32_t typeEtape_)
    : EtapeIntegrationSansVerification(integration_, typeEtape_,
                                       _Tr(DonneCatalogueCourant(), "Activation du connecteur"), UniChaine()),
      integrationThunderbird(integration_) {
    MetsTitreTraduit("Activation du connecteur");
    clePrefConfirmation = "zarozezs." + integration_->DonneIdentifiant() + ".ActivationConnecteur";
    ActiveConnecteurThunderbird::InitialiseDirectives();
}

bool ActiveConnecteurThunderbird::VerifieEtape(UniChaine& message) {
    const eEtatConnecteur etat = integrationThunderbird->DonneEtatConnecteur();
    if (etat != Absent)
        return etat == Actif;
    return EtapeIntegrationSansVerification::VerifieEtape(message);
}

bool ActiveConnecteurThunderbird::ExecuteEtape() {
    EtapeIntegrationSansVerification::ExecuteEtape();
    UniChaine message;
    return VerifieEtape(message);
}

// The state found in the profiles, or the user's confirmation when none lists the add-on.
bool ActiveConnecteurThunderbird::EtatOuConfirmation() {
    const eEtatConnecteur etat = integrationThunderbird->DonneEtatConnecteur();
    if (etat != Absent)
        return etat == Actif;
    return EtapeIntegrationSansVerification::EffectueEtapeSurContinuer();
}

// Started now, the client has not yet looked at the package put in the
// profiles: the user's "Continuer" must not count as the activation of an
// add-on that the client is about to list, disabled.
bool ActiveConnecteurThunderbird::EffectueEtapeSurContinuer() {
    integrationThunderbird->DemarreEtAttendsConnecteur();
    return EtatOuConfirmation();
}

bool ActiveConnecteurThunderbird::EffectueEtapeSurReessayer() {
    return EtatOuConfirmation();
}

// One page asks to go on, which starts the client; the other, shown to try
// again once the client runs, says how to enable the add-on there.
void ActiveConnecteurThunderbird::InitialiseDirectives() {
    const char* client = integrationThunderbird->DonneLogicielMozilla() == Thunderbird ? "Thunderbird"
                         : integrationThunderbird->DonneLogicielMozilla() == Postbox   ? "Postbox"
                                                                                       : nullptr;
    if (client == nullptr)
        return;
    const char* langue = Traductions::DonneLanguePourApplicationCourante() == DLocaleFrancais ? "fr" : "en";
    const struct {
        const char* moment;
        DirectiveIntegration::Mode mode;
    } pages[] = {{"", DirectiveIntegration::ModeContinuer}, {"Ouvert", DirectiveIntegration::ModeReessai}};
    for (const auto& page : pages) {
        const std::string fichier =
            std::string("ActivationConnecteur") + client + page.moment + "_" + langue + ".md";
        instruction->AjouteDirective(CreeDirective({{"fichierMD", fichier}}, page.mode));
    }
}
