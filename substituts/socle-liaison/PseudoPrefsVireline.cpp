/*
 * Keeps boolean preferences in "pseudoprefs.json" in the agent folder, through a
 * FichierJsonPartage that each call builds anew with a check requiring an object of booleans.
 * Every key is checked before any access. A refused write is counted, its message is kept under a
 * mutex, and it is sent to the journal. Checking, restoring from backup copies and testing the
 * backup are handed to the same storage object.
 */
#include "PseudoPrefsVireline.h"

#include "FichierJsonPartage.h"
#include "JournalAbs.h"
#include "Machine.h"

#include <iostream>
#include <mutex>

using nlohmann::json;

namespace {

// This mutex guards the refused-write counter and the last error message, which any thread can
// update or read.
std::mutex verrouRefus;
unsigned refusees = 0;
std::string derniereErreur;

// An empty string means the document passed. Otherwise the message names the first value that is
// not a boolean; for {"a":true,"b":1} it names "b".
QString VerifiePrefs(const json& document) {
    if (!document.is_object())
        return QStringLiteral("le document n’est pas un objet");
    for (const auto& element : document.items()) {
        if (!element.value().is_boolean())
            return QStringLiteral("la valeur de « %1 » n’est pas un booléen")
                .arg(QString::fromStdString(element.key()));
    }
    return {};
}

// The path is taken from Machine::DossierAgent at each call, so it follows the current machine.
FichierJsonPartage Stockage() {
    return FichierJsonPartage(PseudoPrefsVireline::Fichier(), QStringLiteral("Pseudo-préférences"),
                              VerifiePrefs);
}

// The JSON library refuses to write a key that is not valid UTF-8.
bool EstCleValide(const std::string& cle) {
    if (cle.empty()) {
        std::cerr << "Pseudo-préférences : une clé vide est refusée\n";
        return false;
    }
    try {
        (void)json(cle).dump();
    } catch (const json::type_error&) {
        std::cerr << "Pseudo-préférences : clé refusée, ce n’est pas un texte UTF-8 valide\n";
        return false;
    }
    return true;
}

} // namespace

bool PseudoPrefsVireline::DonneValeurPrefBooleen(const std::string& cleUtf8, bool defaut) {
    if (!EstCleValide(cleUtf8))
        return defaut;
    const std::shared_ptr<const json> prefs = Stockage().Lis();
    if (!prefs)
        return defaut;
    const auto it = prefs->find(cleUtf8);
    // An absent key gives `defaut`. get<bool> relies on the check in VerifiePrefs, which accepts
    // only boolean values.
    return it == prefs->end() ? defaut : it->get<bool>();
}

bool PseudoPrefsVireline::EcrisValeurPrefBooleen(const std::string& cleUtf8, bool valeur) {
    if (!EstCleValide(cleUtf8))
        return false;
    const FichierJsonPartage stockage = Stockage();
    // The callback sets the key and returns true so that the change gets written.
    if (stockage.Modifie([&](json& prefs) {
            prefs[cleUtf8] = valeur;
            return true;
        }))
        return true;
    // When there is no agent folder, "(sans machine)" stands in the message where the path would
    // be.
    const QString erreur = (Fichier().isEmpty() ? QStringLiteral("(sans machine)") : Fichier()) +
                           QStringLiteral(" : ") + stockage.Erreur();
    {
        std::lock_guard<std::mutex> garde(verrouRefus);
        ++refusees;
        derniereErreur = erreur.toStdString();
    }
    Journal::EcritEchec(QStringLiteral("pseudo-préférence « %1 » non enregistrée : %2")
                            .arg(QString::fromStdString(cleUtf8), erreur));
    return false;
}

unsigned PseudoPrefsVireline::EcrituresRefusees() {
    std::lock_guard<std::mutex> garde(verrouRefus);
    return refusees;
}

std::string PseudoPrefsVireline::DerniereErreur() {
    std::lock_guard<std::mutex> garde(verrouRefus);
    return derniereErreur;
}

std::vector<std::string> PseudoPrefsVireline::DonneCles() {
    std::vector<std::string> cles;
    const std::shared_ptr<const json> prefs = Stockage().Lis();
    if (prefs) {
        for (const auto& element : prefs->items())
            cles.push_back(element.key());
    }
    return cles;
}

bool PseudoPrefsVireline::EnleveValeurPref(const std::string& cleUtf8) {
    if (!EstCleValide(cleUtf8))
        return false;
    bool absente = false;
    const bool enlevee = Stockage().Modifie([&](json& prefs) {
        // erase returns how many entries it removed. For a key that is absent it returns 0, so the
        // callback returns false and nothing is written.
        absente = prefs.erase(cleUtf8) == 0;
        return !absente;
    });
    // Removing an absent key counts as success; only a failed write of a key that is present
    // returns false.
    return enlevee || absente;
}

std::string PseudoPrefsVireline::VerifieStockage(bool ecriture) {
    return Stockage().Verifie(ecriture).toStdString();
}

QString PseudoPrefsVireline::Fichier() {
    const QString dossier = Machine::DossierAgent();
    // This is empty when there is no agent folder, the case that the refused-write message reports
    // as "(sans machine)".
    return dossier.isEmpty() ? QString() : dossier + QStringLiteral("/pseudoprefs.json");
}

CopiesSecours::Bilan PseudoPrefsVireline::RestaureStockage() {
    return Stockage().Restaure();
}

bool PseudoPrefsVireline::CopieSaine() {
    return Stockage().CopieSaine();
}
