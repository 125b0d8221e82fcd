#pragma once
// A JSON file of a mail client's profile (extensions.json, xulstore.json), read
// and written as the client does: members keep their order, unknown ones stay,
// the text is compact, and a new version replaces the file whole (new file,
// then rename). A file that cannot be read or parsed is never written.

#include "UniChemin.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <stdexcept>

// Why a profile file was left as it is; the message names the file.
class ErreurProfil : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FichierProfil {
public:
    explicit FichierProfil(const UniChemin& chemin);

    const UniChemin& DonneChemin() const { return chemin; }
    bool Existe() const;

    // The document, which must be a JSON object; `siAbsent` when there is no file.
    // Throws ErreurProfil when the file cannot be read or is not a JSON object, or
    // is nested deeper than any profile file (ImbricationJson.h).
    nlohmann::ordered_json Lis(const nlohmann::ordered_json& siAbsent) const;
    // Throws ErreurProfil when the file cannot be written.
    void Ecris(const nlohmann::ordered_json& document) const;

    // A message about this file.
    ErreurProfil Erreur(const QString& raison) const;

private:
    UniChemin chemin;
};
