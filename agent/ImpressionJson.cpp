/*
 * Builds each JSON document as an nlohmann::ordered_json, so the keys come out in the order
 * written, and prints it through Ecris. Integrations and Diagnostic each gather one object per
 * state or block, made by Integration or Bloc, into an array under a fixed top-level key. The
 * helpers in the anonymous namespace decide when a value is a string, a boolean or null.
 */
#include "ImpressionJson.h"

namespace {

nlohmann::ordered_json Texte(const QString& texte) {
    // QString::toStdString gives UTF-8, and the JSON library takes that as the string's text.
    return texte.toStdString();
}

// Null for a fact the module did not give.
nlohmann::ordered_json TexteOuNul(const QString& texte) {
    // An empty text becomes null, never "", so a tool can tell a missing fact from an empty one.
    return texte.isEmpty() ? nlohmann::ordered_json() : Texte(texte);
}

// A three-valued boolean: null when the fact is not known, otherwise the value.
nlohmann::ordered_json BooleenSi(bool connu, bool valeur) {
    return connu ? nlohmann::ordered_json(valeur) : nlohmann::ordered_json();
}

} // namespace

ImpressionJson::ImpressionJson(std::ostream& sortie_) : sortie(sortie_) {}

void ImpressionJson::Integrations(const std::vector<EtatIntegration>& etats) {
    nlohmann::ordered_json integrations = nlohmann::ordered_json::array();
    for (const EtatIntegration& etat : etats)
        integrations.push_back(Integration(etat));
    Ecris({{"integrations", integrations}});
}

nlohmann::ordered_json ImpressionJson::Integration(const EtatIntegration& etat) {
    // "present" is null for an abandoned integration, and otherwise true only when the software is
    // found and its version is supported. "running" is null unless the software counts as present.
    // Absent software gives present false and running null.
    const bool abandonnee = etat.etat == EtatIntegration::Abandonnee;
    const bool prise = etat.LogicielTrouve() && etat.etat != EtatIntegration::NonPriseEnCharge;
    // For an abandoned integration, "liftCommand" repeats the next command through Texte rather
    // than TexteOuNul. An empty command would therefore appear there as "" while "nextCommand" is
    // null.
    return {{"application", Texte(etat.application)},
            {"name", Texte(etat.nom)},
            {"identifier", Texte(etat.identifiant)},
            {"state", etat.Code()},
            {"present", BooleenSi(!abandonnee, prise)},
            {"running", BooleenSi(prise, etat.enExecution)},
            {"location", TexteOuNul(etat.emplacement)},
            {"version", TexteOuNul(etat.versionLogiciel)},
            {"connectorVersion", TexteOuNul(etat.versionConnecteur)},
            {"installedConnectorVersion", TexteOuNul(etat.versionConnecteurInstalle)},
            {"unfinishedStep", TexteOuNul(etat.etapeInachevee)},
            {"abandoned", abandonnee},
            {"liftCommand", abandonnee ? Texte(etat.CommandeSuivante()) : nlohmann::ordered_json()},
            {"nextCommand", TexteOuNul(etat.CommandeSuivante())}};
}

// The two folder paths of "gatheredFiles" are always strings, even when empty.
void ImpressionJson::Diagnostic(const std::vector<BlocDiagnostic>& blocs, bool detaille,
                                const QString& dossierFichiers, const QString& dossierHote) {
    nlohmann::ordered_json liste = nlohmann::ordered_json::array();
    for (const BlocDiagnostic& bloc : blocs)
        liste.push_back(Bloc(bloc));
    Ecris({{"detailed", detaille},
           {"blocks", liste},
           {"gatheredFiles", {{"path", Texte(dossierFichiers)}, {"hostPath", Texte(dossierHote)}}}});
}

nlohmann::ordered_json ImpressionJson::Bloc(const BlocDiagnostic& bloc) {
    nlohmann::ordered_json proprietes = nlohmann::ordered_json::array();
    for (const auto& [libelle, valeur] : bloc.proprietes)
        proprietes.push_back({{"label", Texte(libelle)}, {"value", Texte(valeur)}});
    nlohmann::ordered_json lignes = nlohmann::ordered_json::array();
    for (const QString& ligne : bloc.lignes)
        lignes.push_back(Texte(ligne));
    return {{"application", Texte(bloc.application)},
            {"name", Texte(bloc.nom)},
            {"identifier", Texte(bloc.identifiant)},
            {"block", bloc.Code()},
            {"title", Texte(bloc.Titre())},
            {"properties", proprietes},
            {"lines", lignes}};
}

void ImpressionJson::Ecris(const nlohmann::ordered_json& document) {
    // A text that is not valid UTF-8 is shown with replacement characters rather
    // than lost with the whole document.
    sortie << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}
