#pragma once
// What the agent prints for deployment tools: one JSON document per command, its
// keys and codes in English whatever the language, its texts in the agent's
// language. A fact that is not known is null.

#include "BlocDiagnostic.h"
#include "EtatIntegration.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

class ImpressionJson {
public:
    explicit ImpressionJson(std::ostream& sortie);

    // {"integrations": [...]}, in list order.
    void Integrations(const std::vector<EtatIntegration>& etats);
    // {"detailed": ..., "blocks": [...], "gatheredFiles": {...}}.
    void Diagnostic(const std::vector<BlocDiagnostic>& blocs, bool detaille, const QString& dossierFichiers,
                    const QString& dossierHote);

private:
    static nlohmann::ordered_json Integration(const EtatIntegration& etat);
    static nlohmann::ordered_json Bloc(const BlocDiagnostic& bloc);
    void Ecris(const nlohmann::ordered_json& document);

    std::ostream& sortie;
};
