#pragma once
// The agent's pseudo-preferences: booleans under UTF-8 keys, kept across runs and
// shared by every process of the machine. Keys are any non-empty valid UTF-8 text,
// taken exactly (case, dots, accents). The store is
// <machine>/agent/pseudoprefs.json, one JSON object of key -> true/false; a store
// that cannot be read is reported on stderr, answers the defaults and is never
// overwritten.

#include "CopiesSecours.h"

#include <QString>
#include <string>
#include <vector>

class PseudoPrefsVireline {
public:
    // The value last written under the key, by any process; `defaut` when there is
    // none or the store cannot be read.
    static bool DonneValeurPrefBooleen(const std::string& cleUtf8, bool defaut);
    // True once the value is saved. An empty or invalid UTF-8 key is refused. A
    // store that cannot be written is journaled ("Échec : …") and counted.
    static bool EcrisValeurPrefBooleen(const std::string& cleUtf8, bool valeur);
    // How many writes this process had refused by the store, and why the last one
    // was: a caller that does not look at each answer (the module setting its run
    // markers) is checked after the fact.
    static unsigned EcrituresRefusees();
    static std::string DerniereErreur();

    // Every key written, in byte order; none when the store cannot be read.
    static std::vector<std::string> DonneCles();
    // True when the key is gone afterwards (also when it was never written).
    static bool EnleveValeurPref(const std::string& cleUtf8);

    // Empty when the store can be read and holds only booleans, and, with
    // `ecriture`, when it can also be written (it is saved again as it is);
    // else the file and what is wrong with it.
    static std::string VerifieStockage(bool ecriture);

    // The store's host path; its last sound copy put back when it is damaged (CopiesSecours).
    static QString Fichier();
    static CopiesSecours::Bilan RestaureStockage();
    static bool CopieSaine();
};
