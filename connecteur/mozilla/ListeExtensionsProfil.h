#pragma once
// The add-ons that a profile's "extensions.json" lists, as the connector looks
// at them: each one's identifier and its "active" and "userDisabled" members.
// Elements without "id" name no add-on and are left out; a fault in the file
// ends the list there.

#include "LectureJsonProfil.h"

#include <memory>
#include <string>
#include <vector>

class ListeExtensionsProfil {
public:
    // A member read as LisBooleenMozilla reads it; a member of another type is
    // only a fault once its value is asked for.
    class Booleen {
    public:
        static Booleen Lis(const nlohmann::json& extension, const char* cle);
        // Throws std::runtime_error for a member that is no boolean or number.
        bool Vaut() const;

    private:
        bool valide = true;
        bool valeur = false;
    };

    struct Extension {
        std::string id;
        Booleen active;
        Booleen desactiveeParUtilisateur;
    };

    std::vector<Extension> extensions;
    DefautFichierProfil defaut = DefautFichierProfil::Aucun;

    // The list of that file, parsed again only when the file changed.
    static std::shared_ptr<const ListeExtensionsProfil> Donne(const UniChemin& fichier);

private:
    static void Analyse(const std::string& texte, ListeExtensionsProfil& liste);
    static void AnalyseDocument(const nlohmann::json& reglages, ListeExtensionsProfil& liste);
};
