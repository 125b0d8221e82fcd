#pragma once
// What a mail client learns from an add-on package (.xpi) that it finds in a
// profile: the package's manifest.json.

#include "UniChemin.h"

#include <QString>
#include <nlohmann/json.hpp>

class PaquetModule {
public:
    // Reads the package's manifest.json. False, with the reason in `erreur`, when
    // the package cannot be read, holds no manifest.json, or the manifest is not
    // JSON or lacks the add-on identifier or a version.
    bool Lis(const UniChemin& paquet, QString& erreur);

    const QString& DonneIdentifiant() const { return identifiant; }
    const QString& DonneVersion() const { return version; }
    const nlohmann::ordered_json& DonneManifeste() const { return manifeste; }
    bool PossedeActionComposition() const { return manifeste.contains("compose_action"); }
    // The "gecko" settings (identifier, versions of the client); empty when absent.
    nlohmann::ordered_json DonneGecko() const;

private:
    nlohmann::ordered_json manifeste;
    QString identifiant;
    QString version;
};
