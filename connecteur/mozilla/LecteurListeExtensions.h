#pragma once
// Reads a profile's "extensions.json" as the parser goes, keeping only each
// add-on's identifier and its "active" and "userDisabled" members: no document
// is built for the 60 add-ons of a used profile, whose other members are most
// of the file. Only the shape Thunderbird writes is read this way; anything
// else (another root, another list, a member of another type, a name given
// twice, a syntax error) is left to the whole-document reading, which knows
// every case.

#include "ListeExtensionsProfil.h"

#include <nlohmann/json.hpp>
#include <string>

class LecteurListeExtensions : public nlohmann::json::json_sax_t {
public:
    // True when the text had that shape; `liste` then holds its add-ons.
    static bool Lis(const std::string& texte, ListeExtensionsProfil& liste);

    bool null() override;
    bool boolean(bool valeur) override;
    bool number_integer(number_integer_t valeur) override;
    bool number_unsigned(number_unsigned_t valeur) override;
    bool number_float(number_float_t valeur, const string_t& texte) override;
    bool string(string_t& valeur) override;
    bool binary(binary_t& valeur) override;
    bool start_object(std::size_t nombre) override;
    bool key(string_t& cle) override;
    bool end_object() override;
    bool start_array(std::size_t nombre) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& dernier,
                     const nlohmann::detail::exception& erreur) override;

private:
    explicit LecteurListeExtensions(ListeExtensionsProfil& liste_) : liste(liste_) {}

    // A value met at the current place; false to leave the text to the other reading.
    bool Scalaire(nlohmann::json valeur);
    bool Conteneur();
    bool DansUneExtension() const { return dansListe && profondeur == 3; }
    bool SurUnMembreLu() const;

    ListeExtensionsProfil& liste;
    int profondeur = 0;
    bool dansListe = false; // within the root's "addons" array
    bool listeVue = false;  // "addons" was met already
    std::string cleRacine;  // the root's member now read
    std::string cle;        // the add-on's member now read
    // The members of the add-on now read that the connector looks at.
    nlohmann::json membres = nlohmann::json::object();
};
