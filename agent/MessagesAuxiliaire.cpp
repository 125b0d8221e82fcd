/*
 * Builds and reads the one-line JSON objects exchanged with the elevated helper. It builds replies
 * that carry "valeurBooleen" and an optional "erreur", and the agent's own prerequisite requests.
 * Reading is tolerant: Resultat, Erreur and Chaine give false or nothing on a missing member or an
 * unexpected type rather than throwing. Extrait shortens any text to a one-line quote for
 * messages.
 */
#include "MessagesAuxiliaire.h"

#include <cmath>

namespace MessagesAuxiliaire {

const char* const kPret = "prêt";
const char* const kEffectueEtape = "effectueEtape";
const char* const kInstallePrerequis = "installePrerequis";
const char* const kDesinstallePrerequis = "desinstallePrerequis";

namespace {

constexpr std::size_t kLongueurExtrait = 200;

} // namespace

nlohmann::json Reponse(bool valeur, const std::string& erreur) {
    nlohmann::json reponse = {{"valeurBooleen", valeur}};
    // "erreur" is added only when non-empty, so a success reply is {"valeurBooleen": true} alone,
    // and Erreur reads it back as empty.
    if (!erreur.empty())
        reponse["erreur"] = erreur;
    return reponse;
}

nlohmann::json DemandePrerequis(const UniChaine& identifiant, bool ajout) {
    return {{"message", ajout ? kInstallePrerequis : kDesinstallePrerequis},
            {"identifiant", identifiant.PreteCString()}};
}

bool Resultat(const nlohmann::json& reponse) {
    const auto valeur = reponse.find("valeurBooleen");
    if (valeur == reponse.end())
        return false;
    if (valeur->is_boolean())
        return valeur->get<bool>();
    // A float counts as true only from magnitude 1: 0.5 gives false, while -1.0 and 2.0 give true.
    if (valeur->is_number_float())
        return std::abs(valeur->get<double>()) >= 1.0;
    // Reached only by integers, since floats were handled just above.
    if (valeur->is_number())
        return valeur->get<long long>() != 0;
    return false;
}

std::string Erreur(const nlohmann::json& reponse) {
    return Chaine(reponse, "erreur").value_or(std::string());
}

std::optional<std::string> Chaine(const nlohmann::json& objet, const char* nom) {
    // An array, string or null at the top gives nothing, whatever it holds.
    if (!objet.is_object())
        return std::nullopt;
    const auto membre = objet.find(nom);
    if (membre == objet.end() || !membre->is_string())
        return std::nullopt;
    return membre->get<std::string>();
}

std::string Extrait(const std::string& texte) {
    std::string extrait = texte;
    if (extrait.size() > kLongueurExtrait) {
        // Backs up from byte 200 over continuation bytes (10xxxxxx) to a character's first byte.
        // If a two-byte character sits at bytes 199 and 200, fin stops at 199 and bytes 0 to 198
        // are kept.
        std::size_t fin = kLongueurExtrait;
        // Never cut a UTF-8 character in two.
        while (fin > 0 && (static_cast<unsigned char>(extrait[fin]) & 0xC0) == 0x80)
            --fin;
        extrait = extrait.substr(0, fin) + "…";
    }
    // Line breaks become spaces after the cut, so the quote stays on one line; the added ellipsis
    // contains neither byte.
    for (char& c : extrait) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return extrait;
}

} // namespace MessagesAuxiliaire
