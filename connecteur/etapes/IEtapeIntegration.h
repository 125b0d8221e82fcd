/*
 * Declares the abstract step that ImplEtapeIntegration implements and the agent drives. A step has
 * titles with an index choosing between them, an id, an instruction holding directives, and type
 * flags read through the Est methods. It acts through EffectueEtape and ExecuteEtape, and through
 * the handlers of the Continuer and Reessayer buttons. ListeEtapes holds steps by shared pointer.
 */
#pragma once
// The step contract between the agent and the module. The agent calls these
// operations by their position: their order must never change.

#include "PartageAgent.h"
#include "UniChaine.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

class DirectiveIntegration;
class IIntegrationLogiciel;
class InstructionEtapeIntegration;

class PARTAGE_AGENT IEtapeIntegration {
public:
    virtual ~IEtapeIntegration() = default;
    virtual void MetsMarque(bool marque) = 0;
    virtual std::shared_ptr<DirectiveIntegration> CreeDirective(const nlohmann::json& descripteur,
                                                                std::uint32_t mode) = 0;
    virtual UniChaine DonneTitre() = 0;
    virtual std::uint32_t DonneIndiceTitre() = 0;
    virtual UniChaine DonneIdEtape() = 0;
    // In ImplEtapeIntegration, this sends the step to the elevated process when rights are needed
    // and missing, and otherwise calls ExecuteEtape, which does the work in this process.
    virtual bool EffectueEtape() = 0;
    virtual bool ExecuteEtape() = 0;
    virtual bool VerifieEtape(UniChaine& message) = 0;
    virtual bool EstMarquee() = 0;
    virtual void MetsTitres(UniChaine premier, UniChaine second) = 0;
    virtual void MetsIndiceTitre(std::uint32_t indice) = 0;
    virtual std::shared_ptr<InstructionEtapeIntegration>& DonneInstruction() = 0;
    virtual IIntegrationLogiciel* DonneIntegration() = 0;
    virtual bool NecessiteElevation() = 0;
    virtual bool EstVerifieEnExecution() = 0;
    virtual bool EstEtapeAjout() = 0;
    virtual bool EstPrerequis() = 0;
    virtual bool EstActionManuelle() = 0;
    virtual bool EstVisible() = 0;
    virtual bool EstSansVerification() = 0;
    virtual bool EffectueEtapeSurContinuer() = 0;
    virtual bool EffectueEtapeSurReessayer() = 0;
    virtual bool EstApplicable() = 0;
    virtual void InitialiseDirectives() = 0;
};

using ListeEtapes = std::vector<std::shared_ptr<IEtapeIntegration>>;
