#pragma once
// A profile's JSON file ("extensions.json", "xulstore.json") read into what the
// connector draws from it, a fault kept with what was drawn before it.

#include "FichiersMozilla.h"
#include "ZivExceptions.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

// Why a profile file's content stops where it does.
enum class DefautFichierProfil { Aucun, Ouverture, Lecture };

// `Contenu` has a member `DefautFichierProfil defaut`; `analyse` fills it from
// the file's text and throws on a fault, a text that is not JSON included.
template <typename Contenu>
std::shared_ptr<const Contenu> LisJsonProfil(const UniChemin& fichier,
                                             void (*analyse)(const std::string&, Contenu&)) {
    auto contenu = std::make_shared<Contenu>();
    try {
        analyse(LisTexteUtf8(fichier), *contenu);
    } catch (const ziv::exceptions::OuvertureEchouee&) {
        contenu->defaut = DefautFichierProfil::Ouverture;
    } catch (...) {
        contenu->defaut = DefautFichierProfil::Lecture;
    }
    return contenu;
}
