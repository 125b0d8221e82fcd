/*
 * Builds a profile's add-on list, cached per file. The streaming reader is tried first, and the
 * whole document is parsed only when that reader refuses. Booleen holds a member's type fault
 * until Vaut asks for its value.
 */
#include "ListeExtensionsProfil.h"

#include "CacheParEmpreinte.h"
#include "LecteurListeExtensions.h"

#include <stdexcept>

ListeExtensionsProfil::Booleen ListeExtensionsProfil::Booleen::Lis(const nlohmann::json& extension,
                                                                   const char* cle) {
    Booleen booleen;
    // Only nlohmann::json exceptions mark the member invalid; other exceptions propagate.
    try {
        booleen.valeur = LisBooleenMozilla(extension, cle);
    } catch (const nlohmann::json::exception&) {
        booleen.valide = false;
    }
    return booleen;
}

bool ListeExtensionsProfil::Booleen::Vaut() const {
    if (!valide)
        throw std::runtime_error("membre qui n’est ni un booléen ni un nombre");
    return valeur;
}

std::shared_ptr<const ListeExtensionsProfil> ListeExtensionsProfil::Donne(const UniChemin& fichier) {
    // The cache is built once, on the first call. Each read goes through LisJsonProfil, so a fault
    // is recorded in `defaut` rather than thrown.
    static CacheParEmpreinte<ListeExtensionsProfil> cache(
        [](const UniChemin& chemin) { return LisJsonProfil(chemin, &Analyse); });
    return cache.Donne(fichier);
}

// The shape Thunderbird writes is read as it is parsed; any other, from the whole document.
void ListeExtensionsProfil::Analyse(const std::string& texte, ListeExtensionsProfil& liste) {
    if (LecteurListeExtensions::Lis(texte, liste))
        return;
    // This drops any entries the streaming reader pushed before refusing, so none appear twice.
    liste.extensions.clear();
    AnalyseDocument(nlohmann::json::parse(texte), liste);
}

void ListeExtensionsProfil::AnalyseDocument(const nlohmann::json& reglages, ListeExtensionsProfil& liste) {
    if (!reglages.is_object())
        throw std::runtime_error("le document n’est pas un objet");
    // Walked in place: copying a list nested deep enough would exhaust the stack.
    static const nlohmann::json kAucune = nlohmann::json::array();
    const auto addons = reglages.find("addons");
    // A missing "addons" walks an empty array and gives an empty list.
    for (const nlohmann::json& extension : addons == reglages.end() ? kAucune : *addons) {
        if (!extension.is_object())
            throw std::runtime_error("élément qui n’est pas un objet");
        // get<std::string> throws for a non-string id. The list then ends there, keeping the
        // earlier entries, and LisJsonProfil marks it Lecture.
        if (extension.contains("id"))
            liste.extensions.push_back({extension["id"].get<std::string>(), Booleen::Lis(extension, "active"),
                                        Booleen::Lis(extension, "userDisabled")});
    }
}
