/*
 * Reads an add-on package's manifest.json into a JSON object, then takes the add-on identifier
 * from the gecko settings and the version from the top level. Lis guards each stage: reading, a
 * nesting-depth check, parsing, and the presence of both strings. Each failure returns false with
 * its own message in erreur.
 */
#include "PaquetModule.h"

#include "ImbricationJson.h"
#include "RoutinesGeneralesQt.h"

using nlohmann::ordered_json;

// Under "browser_specific_settings" or, in older manifests, "applications".
ordered_json PaquetModule::DonneGecko() const {
    // The two keys are tried in order, so "browser_specific_settings" wins when both hold a gecko
    // object. A gecko entry that is not an object is skipped, and the other key is tried.
    for (const char* cle : {"browser_specific_settings", "applications"}) {
        const ordered_json::json_pointer pointeur(std::string("/") + cle + "/gecko");
        if (manifeste.contains(pointeur) && manifeste.at(pointeur).is_object())
            return manifeste.at(pointeur);
    }
    // An empty object rather than null, so callers can call find on the result without checking it
    // first.
    return ordered_json::object();
}

bool PaquetModule::Lis(const UniChemin& paquet, QString& erreur) {
    UniChaine texte;
    if (!RoutinesGeneralesQt::DonneContenuFichier(paquet, "manifest.json", UniChaine::UTF8,
                                                  RoutinesGeneralesQt::FormatTexte, texte)) {
        erreur = QStringLiteral("paquet illisible ou sans manifest.json");
        return false;
    }
    const std::string json = RoutinesGeneralesQt::FiltreContenuFichierJson(texte).PreteCString();
    // The depth check runs on the raw text before parsing, so a manifest that is too deeply nested
    // is refused without ever being parsed.
    if (!ImbricationJson::EstRaisonnable(json.data(), json.size())) {
        erreur = QStringLiteral("manifest.json est imbriqué sur plus de %1 niveaux")
                     .arg(ImbricationJson::kProfondeurMaximale);
        return false;
    }
    // With exceptions turned off, invalid JSON yields a discarded value. That value is not an
    // object, so the next test reports it instead of an exception escaping.
    manifeste = ordered_json::parse(json, nullptr, false);
    if (!manifeste.is_object()) {
        erreur = QStringLiteral("manifest.json n’est pas un objet JSON");
        return false;
    }
    const ordered_json gecko = DonneGecko();
    const auto id = gecko.find("id");
    // The identifier must be a JSON string; a number or a missing key gives an empty QString,
    // which the test below refuses.
    identifiant =
        (id != gecko.end() && id->is_string()) ? QString::fromStdString(id->get<std::string>()) : QString();
    const auto v = manifeste.find("version");
    version =
        (v != manifeste.end() && v->is_string()) ? QString::fromStdString(v->get<std::string>()) : QString();
    // An empty string counts as absent, so an identifier or version of "" is refused.
    if (identifiant.isEmpty() || version.isEmpty()) {
        erreur = QStringLiteral("manifest.json ne donne pas l’identifiant du module et sa version");
        return false;
    }
    return true;
}
