#include "PseudoPrefsVireline.h"

#include "FichierJsonPartage.h"
#include "Machine.h"

#include <iostream>

using nlohmann::json;

namespace {

QString Fichier() {
    const QString dossier = Machine::DossierAgent();
    return dossier.isEmpty() ? QString() : dossier + QStringLiteral("/pseudoprefs.json");
}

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

FichierJsonPartage Stockage() {
    return FichierJsonPartage(Fichier(), QStringLiteral("Pseudo-préférences"), VerifiePrefs);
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
    return it == prefs->end() ? defaut : it->get<bool>();
}

bool PseudoPrefsVireline::EcrisValeurPrefBooleen(const std::string& cleUtf8, bool valeur) {
    if (!EstCleValide(cleUtf8))
        return false;
    return Stockage().Modifie([&](json& prefs) {
        prefs[cleUtf8] = valeur;
        return true;
    });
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
        absente = prefs.erase(cleUtf8) == 0;
        return !absente;
    });
    return enlevee || absente;
}

std::string PseudoPrefsVireline::VerifieStockage(bool ecriture) {
    return Stockage().Verifie(ecriture).toStdString();
}
