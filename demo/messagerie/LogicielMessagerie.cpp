/*
 * Holds the fixed table of the two known mail clients and derives, from each entry's executable
 * path and data subfolder, the registry key and folders the rest of the demo uses. Tous builds the
 * table and Trouve searches it by code.
 */
#include "LogicielMessagerie.h"

#include "RoutinesRepertoire.h"

const std::vector<LogicielMessagerie>& LogicielMessagerie::Tous() {
    // The table is a function-local static that is built on the first call and never changed
    // afterwards, so the pointers Trouve returns stay valid. Each entry follows the field order of
    // LogicielMessagerie, and each built-in add-on follows the field order of ModuleIntegre; in
    // each client only its first theme is active.
    static const std::vector<LogicielMessagerie> logiciels = {
        {"thunderbird",
         "Thunderbird",
         "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe",
         "91.13.1",
         "Thunderbird",
         "default-release",
         "connecteur-thunderbird@brevalto.com",
         33,
         {{"default-theme@mozilla.org", "1.2", "System theme — auto",
           "Follow the operating system setting for buttons, menus, and windows.", true,
           "resource://default-theme/"},
          {"thunderbird-compact-light@mozilla.org", "1.2", "Light", "A theme with a light color scheme.",
           false, "resource://builtin-themes/light/"},
          {"thunderbird-compact-dark@mozilla.org", "1.2", "Dark", "A theme with a dark color scheme.", false,
           "resource://builtin-themes/dark/"}}},
        {"postbox",
         "Postbox",
         "C:\\Program Files\\Postbox\\postbox.exe",
         "7.0.59",
         "PostboxApp",
         "default",
         "connecteur-postbox@brevalto.com",
         27,
         {{"{972ce4c6-7e08-4474-a285-3208198ce6fd}", "7.0.59", "Default", "The default theme.", true,
           "jar:file:///C:/Program%20Files/Postbox/postbox.ja!/"}}},
    };
    return logiciels;
}

const LogicielMessagerie* LogicielMessagerie::Trouve(const QString& code) {
    for (const LogicielMessagerie& logiciel : Tous()) {
        // Codes are compared without regard to case, and the first match is returned.
        if (logiciel.code.compare(code, Qt::CaseInsensitive) == 0)
            return &logiciel;
    }
    return nullptr;
}

// The key's last component is the executable's file name, the last component of cheminExecutable.
UniChaine LogicielMessagerie::CleAppPaths() const {
    return "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" +
           cheminExecutable.DonneDernierComposantChemin();
}

// The folder is the executable path without its file name.
UniChemin LogicielMessagerie::DossierInstallation() const {
    return cheminExecutable.DonneChaineEnEnlevantDernierComposantChemin();
}

// The user's roaming application-data folder followed by sousDossierDonnees; DossierProfils
// appends "Profiles" to this.
UniChemin LogicielMessagerie::DossierDonnees() const {
    return RoutinesRepertoire::DonneDossierDonneesApplicationUtilisateurItinerant().AjouteComposantChemin(
        sousDossierDonnees);
}

UniChemin LogicielMessagerie::DossierProfils() const {
    return DossierDonnees().AjouteComposantChemin("Profiles");
}
