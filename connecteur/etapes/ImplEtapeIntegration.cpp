/*
 * Base implementation of a step: it keeps the type bit flags, two titles and the index choosing
 * between them, the mark, and an instruction created for the step. Directives are built from a
 * JSON descriptor that names a Markdown resource. Their {n} placeholders are filled from the
 * parameters, and their images are gathered from the text's links. EffectueEtape performs the step
 * here, or asks through the integration when elevation is required and this process is not
 * elevated, then reads the boolean reply.
 */
#include "ImplEtapeIntegration.h"

#include "Catalogues.h"
#include "IIntegrationLogiciel.h"
#include "ImplImageDirective.h"
#include "LiensImages.h"
#include "RessourcesModuleBrevalto.h"
#include "RoutinesVista.h"

#include <cmath>

ImplEtapeIntegration::ImplEtapeIntegration(IIntegrationLogiciel* integration_, std::uint32_t typeEtape_)
    : typeEtape(typeEtape_), integration(integration_) {
    instruction = std::make_shared<InstructionEtapeIntegration>(this, nullptr);
    idEtape = integration->ConstruitIdEtape(this);
}

void ImplEtapeIntegration::MetsMarque(bool marque_) {
    marque = marque_;
}

namespace {

// Replaces "{1}", "{2}", ... by the string parameters in turn; other elements
// only take their number.
void SubstitueParametres(UniChaine& texte, const nlohmann::json& parametres) {
    // Numbering counts every element, so in ["Nom", 3, "X"] the third element fills {3} while {2}
    // stays as written.
    int numero = 1;
    for (const nlohmann::json& parametre : parametres) {
        const UniChaine cle = UniChaine::Formate("{%d}", numero++);
        if (parametre.is_string() && texte.Contient(cle))
            texte.Remplace(cle, UniChaine(parametre.get<std::string>()));
    }
}

void AjouteImages(DirectiveIntegration& directive, bool specifique) {
    ParcoursLiensImages(directive.texte, false, [&](const UniChaine& nom) {
        ImageCommune image;
        // An image the resources cannot provide is skipped, so a directive may hold fewer images
        // than its text links.
        if (RessourcesModuleBrevalto::DonneRessourceImage(nom, specifique, image))
            directive.images.push_back(std::make_shared<ImplImageDirective>(image, nom));
    });
}

} // namespace

std::shared_ptr<DirectiveIntegration> ImplEtapeIntegration::CreeDirective(const nlohmann::json& descripteur,
                                                                          std::uint32_t mode) {
    const UniChaine fichier(descripteur.value("fichierMD", std::string()));
    // ressSpec defaults to true when absent, whereas a missing fichierMD gives no directive at
    // all.
    const bool specifique = descripteur.value("ressSpec", true);
    UniChaine texte;
    // A missing file name, an unreadable resource or an empty text all give nullptr rather than an
    // empty directive.
    if (fichier.EstVide() || !RessourcesModuleBrevalto::DonneRessourceTexte(fichier, specifique, texte) ||
        texte.EstVide())
        return nullptr;
    const auto parametres = descripteur.find("parametres");
    if (parametres != descripteur.end() && parametres->is_array())
        SubstitueParametres(texte, *parametres);
    auto directive = std::make_shared<DirectiveIntegration>();
    directive->texte = texte;
    directive->mode = mode;
    AjouteImages(*directive, specifique);
    return directive;
}

UniChaine ImplEtapeIntegration::DonneTitre() {
    // Any nonzero index picks the second title; e.g. index 2 still returns secondTitre.
    return indiceTitre != 0 ? secondTitre : premierTitre;
}

std::uint32_t ImplEtapeIntegration::DonneIndiceTitre() {
    return indiceTitre;
}

UniChaine ImplEtapeIntegration::DonneIdEtape() {
    return idEtape;
}

std::string ImplEtapeIntegration::ComposeRequete(const UniChaine& id) {
    const nlohmann::json requete = {
        {"IdEtape", id.PreteCString()}, {"message", "effectueEtape"}, {"typeMessage", "requete"}};
    return requete.dump();
}

bool ImplEtapeIntegration::LisReponse(const std::string& reponse) {
    if (reponse.empty())
        return false;
    // This parse throws on malformed text; an empty reply was already turned into false just
    // above.
    const nlohmann::json valeur = nlohmann::json::parse(reponse);
    if (!valeur.is_object())
        return valeur.value("valeurBooleen", false); // throws the library's error for a non-object
    const auto resultat = valeur.find("valeurBooleen");
    if (resultat == valeur.end())
        return false;
    // A float is truncated toward zero first, so 0.7 gives false and -1.5 gives true.
    if (resultat->is_number_float())
        return std::trunc(resultat->get<double>()) != 0.0;
    // An integer counts as true when nonzero; e.g. 2 gives true.
    if (resultat->is_number())
        return resultat->get<std::int64_t>() != 0;
    return resultat->get<bool>(); // throws the library's error for any other type
}

bool ImplEtapeIntegration::EffectueEtape() {
    // Without the rights, the agent's elevated process performs the step.
    if (NecessiteElevation() && !RoutinesVista::DonneEstEleve())
        return LisReponse(integration->EnvoieRequete(ComposeRequete(idEtape)));
    return ExecuteEtape();
}

bool ImplEtapeIntegration::EstMarquee() {
    return marque;
}

void ImplEtapeIntegration::MetsTitreTraduit(const char* francais) {
    const UniChaine titre = _Tr(DonneCatalogueCourant(), francais);
    MetsTitres(titre, titre);
}

void ImplEtapeIntegration::MetsTitres(UniChaine premier, UniChaine second) {
    premierTitre = premier;
    secondTitre = second;
}

void ImplEtapeIntegration::MetsIndiceTitre(std::uint32_t indice) {
    indiceTitre = indice;
}

std::shared_ptr<InstructionEtapeIntegration>& ImplEtapeIntegration::DonneInstruction() {
    return instruction;
}

IIntegrationLogiciel* ImplEtapeIntegration::DonneIntegration() {
    return integration;
}

bool ImplEtapeIntegration::NecessiteElevation() {
    // A prerequisite step always needs elevation, even without the ElevationExigee flag.
    return (typeEtape & ElevationExigee) || EstPrerequis();
}

bool ImplEtapeIntegration::EstVerifieEnExecution() {
    return typeEtape & VerifieEnExecution;
}

bool ImplEtapeIntegration::EstEtapeAjout() {
    return typeEtape & Ajout;
}

bool ImplEtapeIntegration::EstPrerequis() {
    return typeEtape & Prerequis;
}

bool ImplEtapeIntegration::EstActionManuelle() {
    return typeEtape & ActionManuelle;
}

bool ImplEtapeIntegration::EstVisible() {
    return typeEtape & Visible;
}

bool ImplEtapeIntegration::EstSansVerification() {
    return typeEtape & SansVerification;
}

bool ImplEtapeIntegration::EffectueEtapeSurContinuer() {
    // Both button handlers default to performing the step as usual;
    // EtapeIntegrationSansVerification overrides them to record a confirmation instead.
    return EffectueEtape();
}

bool ImplEtapeIntegration::EffectueEtapeSurReessayer() {
    return EffectueEtape();
}

bool ImplEtapeIntegration::EstApplicable() {
    // Every step applies unless a subclass says otherwise.
    return true;
}
