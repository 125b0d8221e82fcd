#pragma once
// The add-ons that a profile lists in its "extensions.json", changed as the mail
// client changes them: a package found in the profile's "extensions" folder is
// listed as sideloaded and disabled until the user enables it, and an entry whose
// package has gone is dropped. Entries keep the shape the client writes.

#include "FichierProfil.h"
#include "LogicielMessagerie.h"
#include "PaquetModule.h"

#include <vector>

class InventaireModules {
public:
    // `profil`: the profile folder.
    explicit InventaireModules(const UniChemin& profil);

    // A fresh profile's list: the client's own add-ons only.
    static nlohmann::ordered_json Nouveau(const LogicielMessagerie& logiciel);

    // Throws ErreurProfil when the file is missing, unreadable or not such a list.
    void Lis();
    void Enregistre() const;
    const FichierProfil& DonneFichier() const { return fichier; }

    // The "addons" array, in the file's order.
    const nlohmann::ordered_json& DonneModules() const;
    // Null when the profile does not list the add-on.
    const nlohmann::ordered_json* Trouve(const QString& identifiant) const;

    // Lists a package of the profile's "extensions" folder as a new sideloaded
    // add-on, or gives a listed one the package's version. True when something changed.
    bool AjoutePaquet(const PaquetModule& paquet, const UniChemin& cheminPaquet);
    // Drops the sideloaded add-ons whose package is no longer in the profile;
    // answers their identifiers.
    std::vector<QString> RetireDisparus();
    // Enables or disables a listed add-on; false when the profile does not list it.
    bool MetsActif(const QString& identifiant, bool actif);

    // Where the client looks for an add-on's package: <profile>\extensions\<id>.xpi.
    UniChemin CheminPaquet(const QString& identifiant) const;

private:
    nlohmann::ordered_json* TrouveModifiable(const QString& identifiant);

    UniChemin profil;
    FichierProfil fichier;
    nlohmann::ordered_json document;
};
