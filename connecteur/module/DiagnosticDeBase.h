#pragma once
// The agent's diagnostic object that integrations fill in.

#include "PartageAgent.h"
#include "UniChaine.h"

#include <cstdint>
#include <utility>
#include <vector>

struct LigneDiagnostic {
    UniChaine texte;
    UniChaine texteSecondaire;
    std::int32_t genre = 0;
};

class PARTAGE_AGENT DiagnosticDeBase {
public:
    // Category bits of the report the agent wants.
    enum Categories : std::uint32_t { Sommaire = 0x01, Detaille = 0x02 };

    virtual ~DiagnosticDeBase() = default;

    void VideDiagnostic() {
        proprietes.clear();
        lignes.clear();
    }
    // Kept only when the agent wants one of the given categories.
    void AjoutePropriete(const UniChaine& libelle, const UniChaine& valeur, std::uint32_t bits) {
        if (categories & bits)
            proprietes.emplace_back(libelle, valeur);
    }
    void AjouteLigne(const LigneDiagnostic& ligne, std::uint32_t bits) {
        if (categories & bits)
            lignes.push_back(ligne);
    }

    std::vector<std::pair<UniChaine, UniChaine>> proprietes;
    std::vector<LigneDiagnostic> lignes;
    std::uint32_t categories = 0;
};
