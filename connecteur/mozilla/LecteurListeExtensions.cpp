/*
 * Reads "extensions.json" as a SAX handler while nlohmann::json parses it, building no document.
 * `profondeur` tracks the place: 0 outside, 1 in the root object, 2 in the root's "addons" array,
 * and 3 in one add-on. key() records the root member in `cleRacine` and the add-on member in
 * `cle`. The scalar callbacks store the read members in `membres`, and end_object turns them into
 * an entry. Any callback returning false stops the parse, so Lis answers false.
 */
#include "LecteurListeExtensions.h"

namespace {

// Only these members are kept. Values of other members are skipped, including anything nested
// inside them.
const char* const kMembresLus[] = {"id", "active", "userDisabled"};

} // namespace

bool LecteurListeExtensions::Lis(const std::string& texte, ListeExtensionsProfil& liste) {
    LecteurListeExtensions lecteur(liste);
    // sax_parse gives false once a callback refuses or the text is no JSON. Entries pushed before
    // that stay in `liste` for the caller to clear.
    return nlohmann::json::sax_parse(texte, &lecteur);
}

bool LecteurListeExtensions::SurUnMembreLu() const {
    // Only members directly inside an add-on object (depth 3 within the list) can be read ones.
    if (!DansUneExtension())
        return false;
    for (const char* membre : kMembresLus) {
        if (cle == membre)
            return true;
    }
    return false;
}

bool LecteurListeExtensions::Scalaire(nlohmann::json valeur) {
    // This refuses a scalar as the root, as the value of "addons", or as an element of the list.
    if (profondeur == 0 || (profondeur == 1 && cleRacine == "addons") || (dansListe && profondeur == 2))
        return false;
    // A member given twice keeps its last value, as in a parsed document.
    if (SurUnMembreLu())
        membres[cle] = std::move(valeur);
    // Any other scalar is accepted and dropped.
    return true;
}

// An object or an array opened at the current place.
bool LecteurListeExtensions::Conteneur() {
    // A read member whose value is an object or array has another type, so the text is left to the
    // whole-document reading.
    if (SurUnMembreLu())
        return false;
    ++profondeur;
    return true;
}

bool LecteurListeExtensions::null() {
    return Scalaire(nullptr);
}

bool LecteurListeExtensions::boolean(bool valeur) {
    return Scalaire(valeur);
}

bool LecteurListeExtensions::number_integer(number_integer_t valeur) {
    return Scalaire(valeur);
}

bool LecteurListeExtensions::number_unsigned(number_unsigned_t valeur) {
    return Scalaire(valeur);
}

bool LecteurListeExtensions::number_float(number_float_t valeur, const string_t&) {
    return Scalaire(valeur);
}

bool LecteurListeExtensions::string(string_t& valeur) {
    return Scalaire(std::move(valeur));
}

bool LecteurListeExtensions::binary(binary_t&) {
    // Binary values come only from binary formats, so they are refused like any unexpected value.
    return false;
}

bool LecteurListeExtensions::start_object(std::size_t) {
    // An object given as "addons" is another shape.
    if (profondeur == 1 && cleRacine == "addons")
        return false;
    // Each add-on starts from an empty `membres`, so no member carries over from the previous one.
    if (dansListe && profondeur == 2)
        membres = nlohmann::json::object();
    return Conteneur();
}

bool LecteurListeExtensions::key(string_t& nom) {
    if (profondeur == 1) {
        // A second "addons" is a name given twice.
        if (nom == "addons" && listeVue)
            return false;
        cleRacine = nom;
    } else if (DansUneExtension()) {
        // Keys of objects nested deeper are ignored, so `cle` keeps naming the add-on member that
        // holds them.
        cle = nom;
    }
    return true;
}

bool LecteurListeExtensions::end_object() {
    if (DansUneExtension()) {
        const auto id = membres.find("id");
        if (id != membres.end()) {
            // A non-string id is left to the whole-document reading, where get<std::string>
            // throws. An element without "id" adds nothing.
            if (!id->is_string())
                return false;
            liste.extensions.push_back({id->get<std::string>(),
                                        ListeExtensionsProfil::Booleen::Lis(membres, "active"),
                                        ListeExtensionsProfil::Booleen::Lis(membres, "userDisabled")});
        }
        cle.clear();
    }
    // This matches the increment in Conteneur.
    --profondeur;
    return true;
}

bool LecteurListeExtensions::start_array(std::size_t) {
    // This refuses a root array and any array nested directly in the list.
    if (profondeur == 0 || (dansListe && profondeur == 2))
        return false;
    if (profondeur == 1 && cleRacine == "addons") {
        if (listeVue)
            return false;
        dansListe = listeVue = true;
    }
    return Conteneur();
}

bool LecteurListeExtensions::end_array() {
    // The list closes at its own depth 2, then the depth drops to 1.
    if (dansListe && profondeur == 2)
        dansListe = false;
    --profondeur;
    return true;
}

bool LecteurListeExtensions::parse_error(std::size_t, const std::string&,
                                         const nlohmann::detail::exception&) {
    // A syntax error stops this reading; the whole-document parse then meets it again.
    return false;
}
