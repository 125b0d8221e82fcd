#include "BarresCompositionProfil.h"

#include "CacheParEmpreinte.h"

#include "IdentifiantsExtensions.h"

#include <stdexcept>

namespace {

const char* const kFenetreComposition = "chrome://messenger/content/messengercompose/messengercompose.xhtml";

// The id Thunderbird gives the compose action's button.
UniChaine IdBoutonConnecteur() {
    UniChaine id(IdentifiantsExtensions::kThunderbird);
    id.Remplace(UniCaractere('@'), UniCaractere('_'));
    id.Remplace(UniCaractere('.'), UniCaractere('_'));
    return id + "-composeAction-toolbarbutton";
}

} // namespace

std::shared_ptr<const BarresCompositionProfil> BarresCompositionProfil::Donne(const UniChemin& fichier) {
    static CacheParEmpreinte<BarresCompositionProfil> cache(
        [](const UniChemin& chemin) { return LisJsonProfil(chemin, &Analyse); });
    return cache.Donne(fichier);
}

void BarresCompositionProfil::Analyse(const std::string& texte, BarresCompositionProfil& barres) {
    const nlohmann::json xulstore = nlohmann::json::parse(texte);
    // A null root has no compose window; any other root that is not an object is a fault.
    if (!xulstore.is_null() && !xulstore.is_object())
        throw std::runtime_error("le document n’est pas un objet");
    // Looked at in place: copying a value nested deep enough would exhaust the stack.
    const auto composition = xulstore.find(kFenetreComposition);
    if (composition == xulstore.end() || !composition->is_object())
        return;
    const UniChaine bouton = IdBoutonConnecteur();
    for (const auto& [cle, element] : composition->items()) {
        if (!UniChaine(cle).Contient("toolbar", UniChaine::MalgrayCasse))
            continue;
        if (UniChaine(element.value("currentset", std::string())).Contient(bouton))
            ++barres.barresAvecBouton;
    }
}
