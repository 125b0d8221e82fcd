/*
 * Tests two step variants. EtapeIntegrationSansVerification waits for the user: continuing or
 * retrying records a confirmation under a preference key, while performing the step or calling
 * AnnuleConfirmation clears it. VerifieEtape reports that stored value, so the confirmation
 * carries over to another step built on the same key. EtapeVerifieEnExecution succeeds only while
 * the integration's software is not running. It takes its closing directive and title from the
 * common resources in the agent's language.
 */
#include "EtapeIntegrationSansVerification.h"
#include "EtapeVerifieEnExecution.h"
#include "IntegrationDeTest.h"
#include "MachineDeTest.h"
#include "PseudoPrefsVireline.h"
#include "ReglagesMachine.h"
#include "RessourcesModuleBrevalto.h"

namespace {

// Preference key given to the confirming step; the test reads it back to see the stored
// confirmation.
const char* const kCle = "zarozezs.Thunderbird.Multiversions.x86.ActivationConnecteur";

class TestsVariantes : public MachineDeTest {
protected:
    IntegrationDeTest integration{"Thunderbird.Multiversions.x86", nullptr};
};

TEST_F(TestsVariantes, CycleDeConfirmation) {
    auto etape = AjouteEtape<EtapeIntegrationSansVerification>(integration, 0x4A, UniChaine("Activation"),
                                                               UniChaine(kCle));
    EXPECT_TRUE(etape->EstSansVerification());
    EXPECT_TRUE(etape->EstActionManuelle());
    EXPECT_EQ(etape->DonneTitre(), UniChaine("Activation"));
    EXPECT_FALSE(etape->EstMarquee());
    UniChaine message = "intact";
    // VerifieEtape never writes the message here, as the check after the cycle shows.
    EXPECT_FALSE(etape->VerifieEtape(message));
    EXPECT_TRUE(etape->EffectueEtapeSurContinuer());
    EXPECT_TRUE(etape->VerifieEtape(message));
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen(kCle, false));
    etape->AnnuleConfirmation();
    EXPECT_FALSE(etape->VerifieEtape(message));
    EXPECT_TRUE(etape->EffectueEtapeSurReessayer());
    EXPECT_TRUE(etape->VerifieEtape(message)) << "retrying confirms too";
    EXPECT_FALSE(etape->EffectueEtape()) << "performing the step asks the user again";
    EXPECT_FALSE(etape->VerifieEtape(message));
    EXPECT_EQ(message, UniChaine("intact"));

    // The confirmation outlives the step.
    etape->EffectueEtapeSurContinuer();
    // A second integration and step on the same key see the earlier confirmation, since it lives
    // in the preferences and not in the step.
    IntegrationDeTest autre("Thunderbird.Multiversions.x86", nullptr);
    auto suivante =
        AjouteEtape<EtapeIntegrationSansVerification>(autre, 0x4A, UniChaine("Activation"), UniChaine(kCle));
    EXPECT_TRUE(suivante->VerifieEtape(message));
}

TEST_F(TestsVariantes, LaFermetureSuitLEtatDuLogiciel) {
    auto etape = AjouteEtape<EtapeVerifieEnExecution>(integration, 0x42);
    EXPECT_TRUE(etape->EstVerifieEnExecution());
    EXPECT_EQ(etape->DonneTitre(), UniChaine("Fermeture du logiciel"));
    UniChaine message;
    // While enExecution is set, both verification and performing fail; once cleared, both succeed.
    integration.enExecution = true;
    EXPECT_FALSE(etape->VerifieEtape(message));
    EXPECT_FALSE(etape->EffectueEtape());
    integration.enExecution = false;
    EXPECT_TRUE(etape->VerifieEtape(message));
    EXPECT_TRUE(etape->EffectueEtapeSurContinuer());
    EXPECT_TRUE(etape->DonneInstruction()->directives.empty()) << "no resource, no directive";
}

TEST_F(TestsVariantes, DirectiveDeFermetureDansLaLangueDeLAgent) {
    struct Cas {
        int langue;
        const char* texte;
        const char* titre;
    };
    // Language 1 picks the French file, while 3 and 2 both use the English one. {1} becomes the
    // software name followed by its edition, so editionLogiciel "ESR" gives "Thunderbird ESR".
    const Cas cas[] = {{1, "Fermez Thunderbird ESR.", "Fermeture du logiciel"},
                       {3, "Close Thunderbird ESR.", "Closing the software"},
                       {2, "Close Thunderbird ESR.", "Closing the software"}};
    const UniChemin commun = RessourcesModuleBrevalto::DonneDossierRessources(false);
    EcrisFichier(commun + UniChaine("DirectiveEnExecution_fr.md"), "Fermez {1}.");
    EcrisFichier(commun + UniChaine("DirectiveEnExecution_en.md"), "Close {1}.");
    integration.editionLogiciel = "ESR";
    for (const Cas& c : cas) {
        ReglagesMachine::MetsLangue(c.langue);
        auto etape = AjouteEtape<EtapeVerifieEnExecution>(integration, 0x02);
        const auto& directives = etape->DonneInstruction()->directives;
        ASSERT_EQ(directives.size(), 1u) << c.langue;
        EXPECT_EQ(directives[0]->texte, UniChaine(c.texte));
        // Mode 3 shows the directive on both Continue and Retry.
        EXPECT_EQ(directives[0]->mode, 3u);
        EXPECT_EQ(etape->DonneTitre(), UniChaine(c.titre));
    }
}

} // namespace
