#pragma once
// The lines exchanged with the elevated helper, one JSON object each:
//   the module's request  {"IdEtape": "...", "message": "effectueEtape", "typeMessage": "requete"}
//   the agent's own       {"message": "installePrerequis" | "desinstallePrerequis", "identifiant": "..."}
//   the reply             {"valeurBooleen": true|false} with "erreur": "..." when refused
// The helper says "prêt" on a line of its own once its integrations are built.

#include "UniChaine.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace MessagesAuxiliaire {

extern const char* const kPret;
extern const char* const kEffectueEtape;
extern const char* const kInstallePrerequis;
extern const char* const kDesinstallePrerequis;

nlohmann::json Reponse(bool valeur, const std::string& erreur = std::string());
nlohmann::json DemandePrerequis(const UniChaine& identifiant, bool ajout);

// "valeurBooleen" as the module reads it: a boolean, or a number that is not zero.
bool Resultat(const nlohmann::json& reponse);
// The reason of a refusal; empty when there is none.
std::string Erreur(const nlohmann::json& reponse);
// A member that is a string; nothing when absent or of another type.
std::optional<std::string> Chaine(const nlohmann::json& objet, const char* nom);

// The beginning of a text, on one line, to quote it in a message.
std::string Extrait(const std::string& texte);

} // namespace MessagesAuxiliaire
