/*
 * Keeps a profile's extensions.json in memory. Nouveau builds a fresh store from the client's
 * built-in add-ons. Lis loads an existing one and requires every "addons" entry to be an object
 * with a string "id", which Cherche and RetireDisparus then read with at(). AjoutePaquet,
 * RetireDisparus and MetsActif edit the in-memory list, and Enregistre writes it. Each new entry
 * is described by filling a Description, which Entree turns into the members in a fixed order.
 * Sideloaded packages are looked up under the profile's "extensions" folder by identifier.
 */
#include "InventaireModules.h"

#include "RoutinesFichier.h"

#include <QDateTime>
#include <QUuid>

using nlohmann::ordered_json;

namespace {

std::string Texte(const QString& q) {
    return q.toStdString();
}

// A null, number or missing value gives an empty QString; for example, a manifest without "name"
// gives a name of "".
QString Texte(const ordered_json& valeur) {
    return valeur.is_string() ? QString::fromStdString(valeur.get<std::string>()) : QString();
}

// A member that is absent or not a string gives JSON null, so a non-string "author" becomes a null
// creator rather than an error.
ordered_json TexteOuNul(const ordered_json& objet, const char* cle) {
    const auto it = objet.find(cle);
    return (it != objet.end() && it->is_string()) ? *it : ordered_json();
}

// What differs between the entries of the client's own add-ons and of sideloaded ones.
struct Description {
    QString identifiant;
    QString version;
    std::string type;
    ordered_json localeParDefaut;
    // This one flag sets both "active" and "userDisabled", which are always opposite.
    bool actif = false;
    bool vu = false;
    bool installeParUtilisateur = false; // sideloaded from the profile
    // Left as JSON null for built-in add-ons, since EntreeIntegree never sets it. The same holds
    // for the permission, telemetry and other members left at their default.
    ordered_json chemin;
    ordered_json applications;
    ordered_json permissions;
    ordered_json permissionsOptionnelles;
    ordered_json permissionsDemandees;
    ordered_json icones;
    ordered_json telemetrie;
    std::string racine;
    std::string emplacement;
};

// "description" is added only when it is non-empty, so otherwise the member is absent rather than
// "". The three people lists are always null. createur can be a string or null.
ordered_json Locale(const QString& nom, const QString& description, const ordered_json& createur) {
    ordered_json locale = {{"name", Texte(nom)}};
    if (!description.isEmpty())
        locale["description"] = Texte(description);
    locale["creator"] = createur;
    for (const char* cle : {"developers", "translators", "contributors"})
        locale[cle] = nullptr;
    return locale;
}

ordered_json AucunePermission() {
    return {{"permissions", ordered_json::array()},
            {"origins", ordered_json::array()},
            {"data_collection", ordered_json::array()}};
}

// A manifest's permission list, split as the client records it: host patterns are origins.
ordered_json Permissions(const ordered_json& manifeste, const char* cle) {
    ordered_json resultat = AucunePermission();
    const auto liste = manifeste.find(cle);
    if (liste == manifeste.end() || !liste->is_array())
        return resultat;
    for (const ordered_json& permission : *liste) {
        if (!permission.is_string())
            continue;
        const std::string& texte = permission.get_ref<const std::string&>();
        const bool origine = texte.find("://") != std::string::npos || texte == "<all_urls>";
        resultat[origine ? "origins" : "permissions"].push_back(texte);
    }
    return resultat;
}

// The members in the order the client writes them.
ordered_json Entree(const Description& d) {
    // One timestamp is used for both installDate and updateDate, so a sideloaded entry gets equal
    // values.
    const qint64 maintenant = QDateTime::currentMSecsSinceEpoch();
    ordered_json e;
    e["id"] = Texte(d.identifiant);
    // A new random UUID is made for each entry; QUuid::toString writes it in braces by default.
    e["syncGUID"] = Texte(QUuid::createUuid().toString());
    e["version"] = Texte(d.version);
    e["type"] = d.type;
    // ordered_json appends members in assignment order, so moving any assignment in this function
    // moves that member in the written file.
    for (const char* cle : {"loader", "updateURL", "installOrigins"})
        e[cle] = nullptr;
    e["manifestVersion"] = 2;
    e["optionsURL"] = nullptr;
    e["optionsType"] = nullptr;
    e["optionsBrowserStyle"] = true;
    e["aboutURL"] = nullptr;
    e["defaultLocale"] = d.localeParDefaut;
    e["visible"] = true;
    e["active"] = d.actif;
    e["userDisabled"] = !d.actif;
    e["appDisabled"] = false;
    e["embedderDisabled"] = false;
    e["installDate"] = maintenant;
    // "updateDate", "signedState", "signedTypes" and "incognito" appear only in sideloaded
    // entries.
    if (d.installeParUtilisateur)
        e["updateDate"] = maintenant;
    e["applyBackgroundUpdates"] = 1;
    e["path"] = d.chemin;
    e["skinnable"] = false;
    e["sourceURI"] = nullptr;
    e["releaseNotesURI"] = nullptr;
    e["softDisabled"] = false;
    e["foreignInstall"] = d.installeParUtilisateur;
    e["strictCompatibility"] = true;
    e["locales"] = ordered_json::array();
    e["targetApplications"] = d.applications;
    e["targetPlatforms"] = ordered_json::array();
    if (d.installeParUtilisateur) {
        e["signedState"] = 0;
        e["signedTypes"] = ordered_json::array();
    }
    e["signedDate"] = nullptr;
    e["seen"] = d.vu;
    e["dependencies"] = ordered_json::array();
    if (d.installeParUtilisateur)
        e["incognito"] = "spanning";
    e["userPermissions"] = d.permissions;
    e["optionalPermissions"] = d.permissionsOptionnelles;
    e["requestedPermissions"] = d.permissionsDemandees;
    e["icons"] = d.icones;
    e["iconURL"] = nullptr;
    e["blocklistAttentionDismissed"] = false;
    e["blocklistState"] = 0;
    e["blocklistURL"] = nullptr;
    e["startupData"] = nullptr;
    e["hidden"] = false;
    e["installTelemetryInfo"] = d.telemetrie;
    e["recommendationState"] = nullptr;
    e["rootURI"] = d.racine;
    e["location"] = d.emplacement;
    return e;
}

// Built-in entries are themes marked seen, with a null path. The icon and root come from the fixed
// values here and from module.
ordered_json EntreeIntegree(const ModuleIntegre& module) {
    Description d;
    d.identifiant = module.identifiant;
    d.version = module.version;
    d.type = "theme";
    d.localeParDefaut = Locale(module.nom, module.description, "Mozilla");
    d.actif = module.actif;
    d.vu = true;
    d.applications = ordered_json::array(
        {{{"id", "toolkit@mozilla.org"}, {"minVersion", nullptr}, {"maxVersion", nullptr}}});
    d.icones = {{"32", "icon.svg"}};
    d.racine = Texte(module.racine);
    d.emplacement = "app-builtin";
    return Entree(d);
}

// Sideloaded: disabled and not yet seen, until the user enables it.
ordered_json EntreeInstallee(const PaquetModule& paquet, const UniChemin& cheminPaquet) {
    const ordered_json& manifeste = paquet.DonneManifeste();
    const ordered_json gecko = paquet.DonneGecko();
    Description d;
    d.identifiant = paquet.DonneIdentifiant();
    d.version = paquet.DonneVersion();
    d.type = "extension";
    d.localeParDefaut = Locale(Texte(TexteOuNul(manifeste, "name")),
                               Texte(TexteOuNul(manifeste, "description")), TexteOuNul(manifeste, "author"));
    d.installeParUtilisateur = true;
    d.chemin = Texte(cheminPaquet.DonneQString());
    d.applications = ordered_json::array({{{"id", "toolkit@mozilla.org"},
                                           {"minVersion", TexteOuNul(gecko, "strict_min_version")},
                                           {"maxVersion", TexteOuNul(gecko, "strict_max_version")}}});
    d.permissions = Permissions(manifeste, "permissions");
    d.permissionsOptionnelles = Permissions(manifeste, "optional_permissions");
    d.permissionsDemandees = AucunePermission();
    const auto icones = manifeste.find("icons");
    d.icones = (icones != manifeste.end() && icones->is_object()) ? *icones : ordered_json::object();
    d.telemetrie = {{"source", "app-profile"}, {"method", "sideload"}};
    d.racine = "jar:file://" + Texte(cheminPaquet.DonneQString()) + "!/";
    d.emplacement = "app-profile";
    return Entree(d);
}

// The listed add-on, for a list that can be changed or not.
template <typename Modules>
auto Cherche(Modules& modules, const QString& identifiant) -> decltype(&modules.front()) {
    for (auto& module : modules) {
        // at("id") relies on Lis having refused entries without a string "id".
        if (Texte(module.at("id")) == identifiant)
            return &module;
    }
    return nullptr;
}

} // namespace

InventaireModules::InventaireModules(const UniChemin& profil_)
    : profil(profil_), fichier(profil_ + "extensions.json") {}

// There is one entry per built-in module, in the order given by logiciel.
ordered_json InventaireModules::Nouveau(const LogicielMessagerie& logiciel) {
    ordered_json modules = ordered_json::array();
    for (const ModuleIntegre& module : logiciel.modulesIntegres)
        modules.push_back(EntreeIntegree(module));
    return {{"schemaVersion", logiciel.versionSchemaModules}, {"addons", modules}};
}

// A missing file is an error here, so the siAbsent argument of fichier.Lis never takes effect. The
// document is replaced only after every check passes.
void InventaireModules::Lis() {
    if (!fichier.Existe())
        throw fichier.Erreur(QStringLiteral("fichier absent"));
    ordered_json lu = fichier.Lis(ordered_json::object());
    const auto modules = lu.find("addons");
    if (modules == lu.end() || !modules->is_array())
        throw fichier.Erreur(QStringLiteral("pas de liste « addons »"));
    for (const ordered_json& module : *modules) {
        if (!module.is_object() || !module.contains("id") || !module.at("id").is_string())
            throw fichier.Erreur(QStringLiteral("un module de « addons » n’a pas d’identifiant"));
    }
    document = std::move(lu);
}

void InventaireModules::Enregistre() const {
    fichier.Ecris(document);
}

// Before a successful Lis the document is null, and at() throws a json exception.
const ordered_json& InventaireModules::DonneModules() const {
    return document.at("addons");
}

const ordered_json* InventaireModules::Trouve(const QString& identifiant) const {
    return Cherche(document.at("addons"), identifiant);
}

ordered_json* InventaireModules::TrouveModifiable(const QString& identifiant) {
    return Cherche(document.at("addons"), identifiant);
}

// An unknown identifier is appended as a new disabled, unseen entry. The same version string
// changes nothing and returns false. Any other version string updates only "version" and
// "updateDate", so "active", "seen", "path" and the permissions stay. For example, stored "1.2"
// with package "1.3" gives "1.3", the current time, and true.
bool InventaireModules::AjoutePaquet(const PaquetModule& paquet, const UniChemin& cheminPaquet) {
    ordered_json* module = TrouveModifiable(paquet.DonneIdentifiant());
    if (!module) {
        document["addons"].push_back(EntreeInstallee(paquet, cheminPaquet));
        return true;
    }
    // A newer package put in place of the old one: the add-on keeps its state.
    const std::string version = Texte(paquet.DonneVersion());
    // A missing "version" compares as "".
    if (module->value("version", std::string()) == version)
        return false;
    (*module)["version"] = version;
    (*module)["updateDate"] = QDateTime::currentMSecsSinceEpoch();
    return true;
}

// Only "app-profile" entries whose package file is gone are removed; built-in entries always stay.
// The kept entries are moved into a new array in their order, and the removed identifiers are
// returned in list order.
std::vector<QString> InventaireModules::RetireDisparus() {
    std::vector<QString> retires;
    ordered_json restants = ordered_json::array();
    for (ordered_json& module : document["addons"]) {
        const QString identifiant = Texte(module.at("id"));
        if (module.value("location", std::string()) == "app-profile" &&
            !RoutinesFichier::FichierExiste(CheminPaquet(identifiant)))
            retires.push_back(identifiant);
        else
            restants.push_back(std::move(module));
    }
    // Reassigning the array discards the entries that were moved out of the old one.
    document["addons"] = std::move(restants);
    return retires;
}

// "seen" becomes true on enabling or disabling alike. The result is true for any known identifier,
// even when "active" already had that value.
bool InventaireModules::MetsActif(const QString& identifiant, bool actif) {
    ordered_json* module = TrouveModifiable(identifiant);
    if (!module)
        return false;
    (*module)["active"] = actif;
    (*module)["userDisabled"] = !actif;
    (*module)["seen"] = true;
    return true;
}

UniChemin InventaireModules::CheminPaquet(const QString& identifiant) const {
    return profil + "extensions" + UniChaine(identifiant + QStringLiteral(".xpi"));
}
