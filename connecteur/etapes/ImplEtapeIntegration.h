#pragma once
// What every step shares: flags, titles, identifier, instruction, directives, and
// the request that sends a step needing rights to the agent's elevated process.

#include "IEtapeIntegration.h"
#include "InstructionEtapeIntegration.h"

#include <cstdint>
#include <memory>

// Bits of a step's flag word.
enum eTypeEtape : std::uint32_t {
    Prerequis = 0x01,
    Visible = 0x02,
    ElevationExigee = 0x04,
    ActionManuelle = 0x08,
    VerifieEnExecution = 0x10,
    SansVerification = 0x20,
    Ajout = 0x40,
};

class ImplEtapeIntegration : public IEtapeIntegration {
public:
    ImplEtapeIntegration(IIntegrationLogiciel* integration, std::uint32_t typeEtape);

    void MetsMarque(bool marque) override;
    std::shared_ptr<DirectiveIntegration> CreeDirective(const nlohmann::json& descripteur,
                                                        std::uint32_t mode) override;
    UniChaine DonneTitre() override;
    std::uint32_t DonneIndiceTitre() override;
    UniChaine DonneIdEtape() override;
    bool EffectueEtape() override;
    bool EstMarquee() override;
    void MetsTitres(UniChaine premier, UniChaine second) override;
    void MetsIndiceTitre(std::uint32_t indice) override;
    std::shared_ptr<InstructionEtapeIntegration>& DonneInstruction() override;
    IIntegrationLogiciel* DonneIntegration() override;
    bool NecessiteElevation() override;
    bool EstVerifieEnExecution() override;
    bool EstEtapeAjout() override;
    bool EstPrerequis() override;
    bool EstActionManuelle() override;
    bool EstVisible() override;
    bool EstSansVerification() override;
    bool EffectueEtapeSurContinuer() override;
    bool EffectueEtapeSurReessayer() override;
    bool EstApplicable() override;

    // The "effectueEtape" request for a step identifier, as sent to the agent.
    static std::string ComposeRequete(const UniChaine& idEtape);
    // The step's result read from the agent's reply; JSON errors are thrown.
    static bool LisReponse(const std::string& reponse);

protected:
    // Both titles, in the agent's language.
    void MetsTitreTraduit(const char* francais);

    UniChaine premierTitre;
    UniChaine secondTitre;
    const std::uint32_t typeEtape;
    std::shared_ptr<InstructionEtapeIntegration> instruction;
    bool marque = false;
    std::uint32_t indiceTitre = 1;
    IIntegrationLogiciel* integration;
    UniChaine idEtape;
};
