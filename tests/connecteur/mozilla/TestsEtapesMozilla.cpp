/*
 * Exercises the install steps for the Thunderbird connector on the fake machine that
 * MachineMozillaDeTest sets up. One step checks that the profiles folder exists. The other two are
 * a paired add and remove of the connector. Each step wraps an IntegrationThunderbirdWin, answers
 * through VerifieEtape and acts through EffectueEtape. The tests expect every verdict to follow
 * the disk as it is at the moment of the call. Add and remove are expected to be opposites when
 * the connector is fully present or fully absent, and both false when only some trace of it is
 * there.
 */
#include "DesinstalleConnecteurMozilla.h"
#include "EtapePresencePrefsMozilla.h"
#include "InstalleConnecteurMozilla.h"
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"
#include "ReglagesMachine.h"
#include "RessourcesModuleBrevalto.h"

namespace {

class TestsEtapesMozilla : public MachineMozillaDeTest {};

TEST_F(TestsEtapesMozilla, PresenceDesPreferences) {
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EtapePresencePrefsMozilla etape(&integration, Visible | Ajout);
    EXPECT_EQ(etape.DonneTitre(), UniChaine("Vérification des préférences de l’utilisateur"));
    UniChaine message = "intact";
    // With no profiles folder yet, the check fails and running the step does not create the
    // folder, so EffectueEtape returns false as well.
    EXPECT_FALSE(etape.VerifieEtape(message));
    EXPECT_FALSE(etape.EffectueEtape());
    // The folder is made after the failed calls on the same step object, which shows the step
    // reads the disk again rather than keeping its first answer.
    CreeDossier(kProfilsThunderbird);
    EXPECT_TRUE(etape.VerifieEtape(message)) << "only the folder counts";
    // The extensions list stays empty here because the folder has no profile yet, even though the
    // step already passes.
    EXPECT_TRUE(integration.DonneDossiersExtensions().empty());
    const UniChemin profil =
        AjouteProfil(kProfilsThunderbird, "nouveau.default", ExtensionsJson("a@b.c", true));
    // The retry must pick up a profile added after the integration was built; afterwards the
    // integration lists exactly that profile's extensions folder.
    EXPECT_TRUE(etape.EffectueEtapeSurReessayer());
    EXPECT_EQ(integration.DonneDossiersExtensions(),
              std::vector<UniChemin>{profil + UniChaine("extensions")});
    // Neither the failing nor the passing VerifieEtape calls above are expected to overwrite the
    // message argument.
    EXPECT_EQ(message, UniChaine("intact"));
}

TEST_F(TestsEtapesMozilla, DirectiveDesPreferencesAbsentes) {
    // Each directive text comes from a per-language Markdown file in the shared resources folder,
    // where {1} is replaced by the client's name: "Start {1} once." becomes "Start Thunderbird
    // once.".
    const UniChemin commun = RessourcesModuleBrevalto::DonneDossierRessources(false);
    EcrisFichier(commun + UniChaine("DirectivePrefsUtilisateurAbsentes_fr.md"), "Démarrez {1} une fois.");
    EcrisFichier(commun + UniChaine("DirectivePrefsUtilisateurAbsentes_en.md"), "Start {1} once.");
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    // Language 1 reads the _fr file and language 3 the _en file. Only those two files exist, so
    // language 2 is expected to fall back to the English text.
    for (const auto& [langue, texte] : {std::pair<int, const char*>{1, "Démarrez Thunderbird une fois."},
                                        {3, "Start Thunderbird once."},
                                        {2, "Start Thunderbird once."}}) {
        ReglagesMachine::MetsLangue(langue);
        // The step is built after MetsLangue so that it sees the language just set.
        EtapePresencePrefsMozilla etape(&integration, Visible | Ajout);
        ASSERT_EQ(etape.DonneInstruction()->directives.size(), 1u);
        EXPECT_EQ(etape.DonneInstruction()->directives[0]->texte, UniChaine(texte));
    }
}

TEST_F(TestsEtapesMozilla, AjoutEtRetraitDuConnecteur) {
    InstalleThunderbird();
    // The agent version set here, 3.2.0, is the version of the package the add is expected to copy
    // into every profile.
    InstalleAgent("3.2.0");
    const UniChemin a = AjouteProfil(kProfilsThunderbird, "a.default", ExtensionsJson("x@y.z", true));
    const UniChemin b = AjouteProfil(kProfilsThunderbird, "b.default", ExtensionsJson("x@y.z", true));
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    InstalleConnecteurMozilla ajout(&integration, Visible | Ajout);
    DesinstalleConnecteurMozilla retrait(&integration, Visible);
    EXPECT_EQ(ajout.DonneTitre(), UniChaine("Ajout du connecteur"));
    EXPECT_EQ(retrait.DonneTitre(), UniChaine("Retrait du connecteur"));
    UniChaine message;
    // No profile holds the package yet, so the add is not done and the removal already counts as
    // done.
    EXPECT_FALSE(ajout.VerifieEtape(message));
    EXPECT_TRUE(retrait.VerifieEtape(message));

    EXPECT_TRUE(ajout.EffectueEtape());
    EXPECT_TRUE(ajout.VerifieEtape(message));
    EXPECT_FALSE(retrait.VerifieEtape(message));
    // Both profiles must receive identical package bytes, built from the Thunderbird id and the
    // agent's version.
    for (const UniChemin& profil : {a, b})
        EXPECT_EQ(LisFichier(profil + UniChaine("extensions\\connecteur-thunderbird@brevalto.com.xpi")),
                  Paquet(kIdThunderbird, "3.2.0"));

    EXPECT_TRUE(retrait.EffectueEtape());
    EXPECT_TRUE(retrait.VerifieEtape(message));
    // After removal the add reports not done again, so the two verdicts swap back.
    EXPECT_FALSE(ajout.VerifieEtape(message));
}

// The add is done only when every profile holds an up-to-date copy; the removal
// only when no profile holds any form of the connector. Both look at the disk as
// it is when asked, not as it was when the integration was built.
TEST_F(TestsEtapesMozilla, LesVerificationsRegardentChaqueProfilAuMomentVoulu) {
    // One scenario: the profiles to create, the extension files written into them, the verdicts
    // expected from the add and from the removal, and the installed version expected.
    struct Cas {
        const char* nom;
        std::vector<const char*> profils;
        std::vector<FichierExtension> fichiers;
        bool ajoute;
        bool retire;
        const char* version; // the installed version each verification reads again
    };
    const char* paquet = "connecteur-thunderbird@brevalto.com.xpi";
    // Keeping a package under an older file name, or an unpacked folder whose install.rdf says
    // 3.2.0, blocks both verdicts, and neither of these yields an installed version.
    const Cas cas[] = {
        {"aucun profil", {}, {}, false, true, ""},
        {"profils sans connecteur", {"a", "b"}, {}, false, true, ""},
        {"un profil sur deux",
         {"a", "b"},
         {{"a", paquet, Paquet(kIdThunderbird, "3.2.0")}},
         false,
         false,
         "3.2.0"},
        {"chaque profil",
         {"a", "b"},
         {{"a", paquet, Paquet(kIdThunderbird, "3.2.0")}, {"b", paquet, Paquet(kIdThunderbird, "3.2.0")}},
         true,
         false,
         "3.2.0"},
        {"un ancien paquet",
         {"a"},
         {{"a", "brevalto-thunderbird-windows@brevalto.com.xpi", "x"}},
         false,
         false,
         ""},
        {"un dossier déplié",
         {"a"},
         {{"a", "connecteur-thunderbird@brevalto.com\\install.rdf", Rdf("3.2.0")}},
         false,
         false,
         ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // All cases run in one test body, so TearDown then SetUp resets the fake machine between
        // them.
        TearDown();
        SetUp();
        InstalleThunderbird();
        InstalleAgent("3.2.0");
        CreeDossier(kProfilsThunderbird);
        for (const char* profil : c.profils)
            AjouteProfil(kProfilsThunderbird, profil, ExtensionsJson(kIdThunderbird, true));
        // Two separate integrations are used so that each step reads the disk through its own
        // instance. Both are built before the extension files are written below.
        IntegrationThunderbirdWin pourAjout("Thunderbird.Multiversions.x86", nullptr);
        IntegrationThunderbirdWin pourRetrait("Thunderbird.Multiversions.x86", nullptr);
        InstalleConnecteurMozilla ajout(&pourAjout, Visible | Ajout);
        DesinstalleConnecteurMozilla retrait(&pourRetrait, Visible);
        for (const FichierExtension& f : c.fichiers)
            EcrisExtension(kProfilsThunderbird, f);
        UniChaine message;
        EXPECT_EQ(ajout.VerifieEtape(message), c.ajoute);
        EXPECT_EQ(pourAjout.DonneVersionIntegrationInstallee(), UniChaine(c.version));
        EXPECT_EQ(retrait.VerifieEtape(message), c.retire);
        EXPECT_EQ(pourRetrait.DonneVersionIntegrationInstallee(), UniChaine(c.version));
    }
}

} // namespace
