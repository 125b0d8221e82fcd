#pragma once
// The two mail clients of the demo machine, Thunderbird and Postbox, as their
// installers lay them out on Windows and as the client stand-in plays them.

#include "UniChemin.h"

#include <QString>
#include <vector>

// An add-on that comes with the client itself (its themes), listed in every profile.
struct ModuleIntegre {
    QString identifiant;
    QString version;
    QString nom;
    QString description;
    bool actif;
    QString racine; // "rootURI": where the client finds it inside its own files
};

struct LogicielMessagerie {
    QString code; // as the client stand-in's --application names it: "thunderbird"
    QString nom;  // "Thunderbird"
    UniChemin cheminExecutable;
    QString versionProduit; // "91.13.1"
    // Under the user's AppData\Roaming: the folder that holds profiles.ini and Profiles.
    UniChemin sousDossierDonnees;
    QString suffixeProfilParDefaut; // "default-release": the profile made at first start
    QString identifiantConnecteur;
    int versionSchemaModules; // "schemaVersion" of its extensions.json
    std::vector<ModuleIntegre> modulesIntegres;

    // Thunderbird, then Postbox.
    static const std::vector<LogicielMessagerie>& Tous();
    // Null for an unknown code (case ignored).
    static const LogicielMessagerie* Trouve(const QString& code);

    // HKEY_LOCAL_MACHINE's "App Paths" key of its executable, as a settings-store path.
    UniChaine CleAppPaths() const;
    UniChemin DossierInstallation() const;
    UniChemin DossierDonnees() const;
    UniChemin DossierProfils() const;
};
