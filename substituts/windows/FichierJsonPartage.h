#pragma once
// A JSON document kept in one file of the machine folder and shared by every
// process of the machine: changes are made under a lock file and saved
// atomically (FichiersHote::Remplace), so a reader always sees a whole committed
// document, then copied under <machine>/copies/ (CopiesSecours). A file that cannot be read or that does not
// hold the expected document is reported on stderr and never overwritten: a link (or a file in a linked
// folder), a special file, a file over 1 MiB or nested deeper than any real store, and an empty file (an
// absent one is an empty document). A document is parsed again only when the file's bytes changed.

#include "CopiesSecours.h"

#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

class FichierJsonPartage {
public:
    // Why a parsed document is not the expected one; empty when it is.
    using Verification = std::function<QString(const nlohmann::json&)>;

    // `description` names the store in messages ("Bureau", ...). An empty host
    // path (no machine chosen) makes every operation fail with a message.
    FichierJsonPartage(const QString& cheminHote, const QString& description, Verification verification);

    // The committed document; an empty object when the file does not exist yet.
    // Nothing (and a message) when it cannot be read or is not the expected document.
    // Shared, not copied: a store read at every access is neither parsed nor
    // copied again while it stays the same.
    std::shared_ptr<const nlohmann::json> Lis() const;

    // Reads the document under the lock, lets `modification` change it and saves
    // it. When `modification` answers false, nothing is saved and false is the
    // answer. False too, with a message, when the lock cannot be taken, the file
    // is unreadable or corrupt, or the new file cannot be written.
    bool Modifie(const std::function<bool(nlohmann::json&)>& modification) const;

    // Empty when the document can be read and is the expected one, and, with
    // `ecriture`, when it can also be saved (it is saved again as it is); else
    // the file and what is wrong with it.
    QString Verifie(bool ecriture) const;

    // Puts the last sound copy back when the file is damaged, under the lock.
    CopiesSecours::Bilan Restaure() const;
    // Whether the file has a sound copy to put back.
    bool CopieSaine() const;

    // The last problem reported by this object, in words for a message.
    const QString& Erreur() const { return erreur; }

private:
    bool Enregistre(std::shared_ptr<const nlohmann::json> document) const;
    // Why the bytes are not the expected document (empty when they are), and the document.
    QString Analyse(const QByteArray& octets, nlohmann::json& document) const;
    CopiesSecours::Controle Controle() const;
    void Signale(const QString& probleme, const char* suite = "") const;

    QString chemin;
    QString description;
    Verification verification;
    mutable QString erreur;
};
