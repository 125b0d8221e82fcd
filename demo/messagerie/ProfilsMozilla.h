#pragma once
// The profiles of a mail client for the machine's user: folders under its
// "Profiles" folder, listed in its "profiles.ini". A profile counts when it
// holds "extensions.json", as the connector module sees it.

#include "LogicielMessagerie.h"

#include <vector>

struct DescriptionProfil {
    QString dossier;        // "k3j9x2ab.default-release"
    QString nom;            // the name the client shows: "default-release"
    QString nomUtilisateur; // the mail account's owner; none for a profile made at first start
    QString adresse;
};

class ProfilsMozilla {
public:
    // Makes each profile, with the files a client writes at its first run
    // (extensions.json, xulstore.json, prefs.js), and lists them in profiles.ini,
    // the first one as default. Throws std::runtime_error on a failed write.
    static void Cree(const LogicielMessagerie& logiciel, const std::vector<DescriptionProfil>& profils);

    // The profile folders, in name order (case ignored).
    static std::vector<UniChemin> Liste(const LogicielMessagerie& logiciel);

    // A folder name as the client draws it: eight random letters or digits, ".", the name.
    static QString NomDossierAuHasard(const QString& nom);
};
