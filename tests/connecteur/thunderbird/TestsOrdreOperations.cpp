// The agent calls an integration's operations by their position: after those of
// the contract come the ones each class of the chain adds, in the order the
// chain gives them, and none slips in between.
#include "IntegrationThunderbirdWin.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The slot of a virtual operation in its class's table. On this ABI, a pointer
// to a virtual member holds 1 + the slot's offset in bytes.
template <typename Operation> std::ptrdiff_t Emplacement(Operation operation) {
    // The word-by-word reading below needs the pointer to be exactly two words, with the first
    // word read as described above.
    static_assert(sizeof(Operation) == 2 * sizeof(std::ptrdiff_t), "a pointer to member of this ABI");
    std::ptrdiff_t mots[2];
    // The bytes are copied into plain words because a pointer to member cannot be cast to an
    // integer.
    std::memcpy(mots, &operation, sizeof mots);
    // Byte offsets are multiples of the pointer size, so a virtual entry leaves remainder 1.
    // Example on 64 bits: slot 3 is stored as 1 + 24 = 25, 25 % 8 = 1, and (25 - 1) / 8 = 3.
    EXPECT_EQ(mots[0] % static_cast<std::ptrdiff_t>(sizeof(void*)), 1) << "not a virtual operation";
    return (mots[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

TEST(TestsOrdreOperations, ChaqueClasseDeLaChaineAjouteSesOperationsALaSuiteDeLaPrecedente) {
    using T = IntegrationThunderbirdWin;
    // The prefixed names mark where each class's operations begin; names serve only in failure
    // messages.
    const std::vector<std::pair<const char*, std::ptrdiff_t>> ordre = {
        {"IIntegrationLogiciel::InstallePrerequis", Emplacement(&T::InstallePrerequis)},
        {"DonneEtatIT", Emplacement(&T::DonneEtatIT)},
        {"EstInitialisationEnCours", Emplacement(&T::EstInitialisationEnCours)},
        {"MetsEtatIT", Emplacement(&T::MetsEtatIT)},
        {"MetsInitialisationEnCours", Emplacement(&T::MetsInitialisationEnCours)},
        {"DonneDossierConnecteur", Emplacement(&T::DonneDossierConnecteur)},
        {"DonneNomPaquetConnecteur", Emplacement(&T::DonneNomPaquetConnecteur)},
        {"DonneCleEmplacementLogiciel", Emplacement(&T::DonneCleEmplacementLogiciel)},
        {"DonneVersionMinimale", Emplacement(&T::DonneVersionMinimale)},
        {"DonneVersionMaximale", Emplacement(&T::DonneVersionMaximale)},
        {"EstVersionLogicielAdmise", Emplacement(&T::EstVersionLogicielAdmise)},
        {"InitialiseDossierConnecteur", Emplacement(&T::InitialiseDossierConnecteur)},
        {"InitialiseEditionLogiciel", Emplacement(&T::InitialiseEditionLogiciel)},
        {"InitialiseEmplacementLogiciel", Emplacement(&T::InitialiseEmplacementLogiciel)},
        {"InitialiseEtapesSuppression", Emplacement(&T::InitialiseEtapesSuppression)},
        {"InitialiseEtapesDiagnostic", Emplacement(&T::InitialiseEtapesDiagnostic)},
        {"InitialiseEtapesAjout", Emplacement(&T::InitialiseEtapesAjout)},
        {"InitialiseInfosUtilisation", Emplacement(&T::InitialiseInfosUtilisation)},
        {"InitialiseNomPaquetConnecteur", Emplacement(&T::InitialiseNomPaquetConnecteur)},
        {"PrepareInitialisation", Emplacement(&T::PrepareInitialisation)},
        {"InitialiseNomExecutable", Emplacement(&T::InitialiseNomExecutable)},
        {"InitialisePresenceLogiciel", Emplacement(&T::InitialisePresenceLogiciel)},
        {"InitialiseVersionIntegration", Emplacement(&T::InitialiseVersionIntegration)},
        {"InitialiseVersionIntegrationInstallay", Emplacement(&T::InitialiseVersionIntegrationInstallay)},
        {"InitialiseVersionLogiciel", Emplacement(&T::InitialiseVersionLogiciel)},
        {"IntegrationMozilla::DesinstalleConnecteur", Emplacement(&T::DesinstalleConnecteur)},
        {"DonneSousDossierProfiles", Emplacement(&T::DonneSousDossierProfiles)},
        {"DossierProfilesExiste", Emplacement(&T::DossierProfilesExiste)},
        {"InstalleConnecteur", Emplacement(&T::InstalleConnecteur)},
        {"InitialiseDossierProfiles", Emplacement(&T::InitialiseDossierProfiles)},
        {"IntegrationThunderbird::EstClientNatifInstalle", Emplacement(&T::EstClientNatifInstalle)},
        {"DesinstalleClientNatif", Emplacement(&T::DesinstalleClientNatif)},
        {"InstalleClientNatif", Emplacement(&T::InstalleClientNatif)},
        {"InitialiseNomsPaquetsProfil", Emplacement(&T::InitialiseNomsPaquetsProfil)},
    };
    // Only neighbours are compared, so the 34 entries must form one unbroken run from whatever
    // slot the first holds. If InstallePrerequis sits at slot 10, InitialiseNomsPaquetsProfil must
    // sit at slot 43.
    for (std::size_t i = 1; i < ordre.size(); ++i)
        EXPECT_EQ(ordre[i].second, ordre[i - 1].second + 1)
            << ordre[i].first << " after " << ordre[i - 1].first;
}

} // namespace
