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

bool ActiveConnecteurThunderbird::EffectueEtapeSurContinuer() {
    integrationThunderbird->LanceLogiciel();
    return EtatOuConfirmation();
}

bool ActiveConnecteurThunderbird::EffectueEtapeSurReessayer() {
    return EtatOuConfirmation();
}

void ActiveConnecteurThunderbird::InitialiseDirectives() {
    nlohmann::json descripteur = nlohmann::json::object();
    if (integrationThunderbird->DonneLogicielMozilla() == Thunderbird)
        descripteur["fichierMD"] = Traductions::DonneLanguePourApplicationCourante() == DLocaleFrancais
                                       ? "ActivationConnecteurThunderbird_fr.md"
                                       : "ActivationConnecteurThunderbird_en.md";
    else if (integrationThunderbird->DonneLogicielMozilla() == Postbox)
        descripteur["fichierMD"] = Traductions::DonneLanguePourApplicationCourante() == DLocaleFrancais
                                       ? "ActivationConnecteurPostbox_fr.md"
                                       : "ActivationConnecteurPostbox_en.md";
    instruction->AjouteDirective(
        CreeDirective(descripteur, DirectiveIntegration::ModeContinuer | DirectiveIntegration::ModeReessai));
}
