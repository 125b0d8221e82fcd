/*
 * Generates the bytes of a profile's add-on list and toolbar store, filled with repetitive made-up
 * entries. ExtensionsJson lists kNombreExtensions add-ons built by Extension and appends the
 * connector when asked. XulstoreJson writes layouts for kNombreFenetres windows plus the compose
 * window, whose toolbar carries the connector's button when asked. Nothing here is random, so the
 * same arguments always give the same bytes. nlohmann::json objects keep their keys sorted, so the
 * output's key order is alphabetical, not the order written below.
 */
#include "ContenusProfil.h"

#include <nlohmann/json.hpp>
#include <string>

namespace {

// With the connector enabled, the list holds 60 + 1 = 61 entries.
constexpr int kNombreExtensions = 60;
constexpr int kNombreFenetres = 40;

// A repetition count of zero or less gives an empty string.
std::string Texte(const std::string& motif, int repetitions) {
    std::string texte;
    for (int i = 0; i < repetitions; ++i)
        texte += motif;
    return texte;
}

// Every varied field of an entry is derived from rang, and the identifier is used in its URLs and
// path.
nlohmann::json Extension(const std::string& id, int rang, bool actif) {
    // Every entry's path and rootURI point into this one fixed profile folder, whichever profile
    // the file is written into.
    const std::string chemin = "C:\\Users\\Camille\\AppData\\Roaming\\Thunderbird\\Profiles\\"
                               "k3j9x2ab.default-release\\extensions\\" +
                               id + ".xpi";
    return {
        {"id", id},
        {"syncGUID", "{" + std::to_string(100000 + rang) + "-4e2a-9c1b-7d3f0a2b6c8e}"},
        {"version", std::to_string(rang % 7 + 1) + "." + std::to_string(rang % 5) + ".2"},
        {"type", rang % 9 == 0 ? "theme" : "extension"},
        {"loader", nullptr},
        {"updateURL", "https://versions.exemple.org/" + id + "/maj.json"},
        {"installOrigins", nullptr},
        {"manifestVersion", 2},
        {"optionsURL", "moz-extension://" + id + "/options.html"},
        {"optionsType", 3},
        {"optionsBrowserStyle", true},
        {"aboutURL", nullptr},
        {"defaultLocale",
         {{"name", "Module " + std::to_string(rang)},
          {"description", Texte("Ajoute des outils de rédaction et de classement au courrier. ", 12)},
          {"creator", "Atelier " + std::to_string(rang)},
          {"homepageURL", "https://modules.exemple.org/" + id},
          {"developers", nlohmann::json::array()},
          {"translators", nlohmann::json::array({"Ana", "Bruno", "Chloé"})},
          {"contributors", nlohmann::json::array({"Dario", "Élise"})}}},
        {"visible", true},
        {"active", actif},
        {"userDisabled", !actif},
        {"appDisabled", false},
        {"embedderDisabled", false},
        {"installDate", 1650000000000LL + rang * 86400000LL},
        {"updateDate", 1660000000000LL + rang * 86400000LL},
        {"applyBackgroundUpdates", 1},
        {"path", chemin},
        {"skinnable", false},
        {"sourceURI", "https://modules.exemple.org/telechargement/" + id + ".xpi"},
        {"releaseNotesURI", nullptr},
        {"softDisabled", false},
        {"foreignInstall", false},
        {"strictCompatibility", true},
        {"locales", nlohmann::json::array()},
        {"targetApplications", nlohmann::json::array({{{"id", "{3550f703-e582-4d05-9a08-453d09bdfdc6}"},
                                                       {"minVersion", "78.0"},
                                                       {"maxVersion", "102.*"}}})},
        {"targetPlatforms", nlohmann::json::array()},
        {"signedState", 2},
        {"signedDate", 1655000000000LL},
        {"seen", true},
        {"dependencies", nlohmann::json::array()},
        {"incognito", "spanning"},
        {"userPermissions",
         {{"permissions",
           nlohmann::json::array({"storage", "compose", "messagesRead", "accountsRead", "menus", "tabs"})},
          {"origins", nlohmann::json::array({"https://*.exemple.org/*"})}}},
        {"optionalPermissions",
         {{"permissions", nlohmann::json::array({"downloads"})}, {"origins", nlohmann::json::array()}}},
        {"icons", {{"32", "icones/32.png"}, {"64", "icones/64.png"}}},
        {"iconURL", nullptr},
        {"blocklistState", 0},
        {"blocklistURL", nullptr},
        {"startupData",
         {{"persistentListeners", {{"compose", {{"onBeforeSend", nlohmann::json::array()}}}}}}},
        {"hidden", false},
        {"installTelemetryInfo", {{"source", "about:addons"}, {"method", "install-from-file"}}},
        {"recommendationState", nullptr},
        {"rootURI", "jar:file:///" + chemin + "!/"},
        {"location", "app-profile"},
    };
}

} // namespace

QByteArray ContenusProfil::ExtensionsJson(int graine, bool connecteurActif) {
    nlohmann::json addons = nlohmann::json::array();
    for (int i = 0; i < kNombreExtensions; ++i)
        addons.push_back(
            Extension("module" + std::to_string(graine * 100 + i) + "@exemple.org", i, i % 4 != 0));
    if (connecteurActif)
        addons.push_back(Extension(kIdConnecteur, kNombreExtensions, true));
    const nlohmann::json document = {{"schemaVersion", 35}, {"addons", addons}};
    // A compact dump with no indentation.
    return QByteArray::fromStdString(document.dump());
}

QByteArray ContenusProfil::XulstoreJson(bool bouton) {
    nlohmann::json document = nlohmann::json::object();
    for (int i = 0; i < kNombreFenetres; ++i) {
        // There are 40 distinct window URLs with the same four boxes each; only the folder pane's
        // ordinal differs.
        const std::string fenetre = "chrome://messenger/content/fenetre" + std::to_string(i) + ".xhtml";
        document[fenetre]["messengerWindow"] = {{"screenX", "12"},
                                                {"screenY", "40"},
                                                {"width", "1280"},
                                                {"height", "900"},
                                                {"sizemode", "normal"}};
        document[fenetre]["threadPaneBox"] = {{"width", "640"}, {"collapsed", "false"}};
        document[fenetre]["folderPaneBox"] = {{"width", "260"}, {"ordinal", std::to_string(i)}};
        // The pair of buttons is repeated twice:
        // "button-getmsg,button-newmsg,button-getmsg,button-newmsg,".
        document[fenetre]["mail-bar3"] = {{"currentset", Texte("button-getmsg,button-newmsg,", 2)}};
    }
    std::string ensemble = "button-save,spacer,button-send,button-contacts,button-attach,spellingButton";
    if (bouton)
        ensemble += ",connecteur-thunderbird_brevalto_com-composeAction-toolbarbutton";
    document["chrome://messenger/content/messengercompose/messengercompose.xhtml"] = {
        {"composeToolbar2", {{"currentset", ensemble}, {"extensionset", "connecteur"}}},
        {"msgcomposeWindow", {{"width", "900"}, {"height", "700"}}}};
    // Indented by two spaces, unlike the add-on list, which makes the file larger than a compact
    // dump would be.
    return QByteArray::fromStdString(document.dump(2));
}
