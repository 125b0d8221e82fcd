/*
 * Checks how a step builds directives and buttons. CreeDirective reads a JSON descriptor naming a
 * Markdown resource, substitutes numbered parameters, collects the images the text links to, and
 * returns null when there is no text. Each test first writes its resources through the fixture's
 * Ressource helper. The button tests set the machine language before building a step, since labels
 * come out in French or English. The last test shows how PrepareReessai and PrepareContinuer
 * filter directives by their mode bits.
 */
#include "IntegrationDeTest.h"
#include "MachineDeTest.h"
#include "ReglagesMachine.h"
#include "RessourcesModuleBrevalto.h"

namespace {

class TestsDirectives : public MachineDeTest {
protected:
    // Writes into the folder that DonneDossierRessources picks: the integration-specific one by
    // default, or the common one when specifique is false, as PasDeDirectiveSansTexte needs for
    // its ressSpec case.
    void Ressource(const char* nom, const QByteArray& contenu, bool specifique = true) {
        EcrisFichier(RessourcesModuleBrevalto::DonneDossierRessources(specifique) + UniChaine(nom), contenu);
    }
    // Built without a host service; the tests here only build directives and instructions.
    IntegrationDeTest integration{"Thunderbird.Multiversions.x86", nullptr};
    // Shared step with the Visible and Ajout flags; tests that need other flags add their own step
    // to the same integration.
    std::shared_ptr<EtapeDeTest> etape = AjouteEtape(integration, Visible | Ajout);
};

TEST_F(TestsDirectives, ParametresSubstitues) {
    // Placeholders are one-based, and {1} appears twice to show that every occurrence is replaced.
    Ressource("Page.md", "{1} et {1} ; {2} ; {3}");
    struct Cas {
        const char* parametres;
        const char* texte;
    };
    // Only string elements replace their placeholder: in [5, "B"] the number leaves {1} as is
    // while "B" fills {2}, and null and true do the same. A non-array or an empty array changes
    // nothing. With ["{2}", "deux", "trois"], {1} first becomes "{2}", which is then replaced by
    // "deux", so substitution runs in index order over the growing text.
    const Cas cas[] = {
        {R"(["Thunderbird"])", "Thunderbird et Thunderbird ; {2} ; {3}"},
        {R"([5, "B"])", "{1} et {1} ; B ; {3}"},
        {R"(["{2}", "deux", "trois"])", "deux et deux ; deux ; trois"},
        {R"("pas un tableau")", "{1} et {1} ; {2} ; {3}"},
        {R"([])", "{1} et {1} ; {2} ; {3}"},
        {R"([null, true, "Zoé"])", "{1} et {1} ; {2} ; Zoé"},
    };
    for (const Cas& c : cas) {
        const nlohmann::json descripteur = {{"fichierMD", "Page.md"},
                                            {"parametres", nlohmann::json::parse(c.parametres)}};
        // The second argument becomes the directive's mode unchanged, and a Markdown directive
        // carries no elements.
        const auto directive = etape->CreeDirective(descripteur, 3);
        ASSERT_NE(directive, nullptr) << c.parametres;
        EXPECT_EQ(directive->texte, UniChaine(c.texte)) << c.parametres;
        EXPECT_EQ(directive->mode, 3u);
        EXPECT_TRUE(directive->elements.empty());
    }
    // A descriptor without a parametres key leaves the placeholders as written.
    const auto sansParametres = etape->CreeDirective({{"fichierMD", "Page.md"}}, 1);
    EXPECT_EQ(sansParametres->texte, UniChaine("{1} et {1} ; {2} ; {3}"));
}

TEST_F(TestsDirectives, PasDeDirectiveSansTexte) {
    Ressource("Vide.md", "");
    Ressource("Commune.md", "commune", false);
    // Each descriptor yields null: no fichierMD key, an empty name, a missing file, an empty file,
    // and a file present only in the common folder while the lookup defaults to the specific one.
    for (const char* descripteur : {R"({})", R"({"fichierMD": ""})", R"({"fichierMD": "Absente.md"})",
                                    R"({"fichierMD": "Vide.md"})", R"({"fichierMD": "Commune.md"})"})
        EXPECT_EQ(etape->CreeDirective(nlohmann::json::parse(descripteur), 3), nullptr) << descripteur;
    // ressSpec false switches the lookup to the common folder. A non-boolean value makes the json
    // library throw type_error rather than being read as false.
    const auto commune = etape->CreeDirective({{"fichierMD", "Commune.md"}, {"ressSpec", false}}, 3);
    ASSERT_NE(commune, nullptr);
    EXPECT_EQ(commune->texte, UniChaine("commune"));
    EXPECT_THROW(etape->CreeDirective({{"fichierMD", "Commune.md"}, {"ressSpec", "non"}}, 3),
                 nlohmann::json::type_error);
}

TEST_F(TestsDirectives, ImagesDansLOrdreDuTexte) {
    // Distinct sizes let the test tell which file each image was loaded from.
    Ressource("un.png", OctetsPng(1, 1, Qt::red));
    Ressource("deux.png", OctetsPng(2, 2, Qt::green));
    Ressource("Trois.png", OctetsPng(3, 3, Qt::blue));
    // An image that would load: only its extension keeps it out.
    Ressource("anime.gif", OctetsPng(4, 4, Qt::blue));
    // Only ![alt](name) links count. The bare deux.png on the second line is skipped, absente.png
    // has no file and is dropped, and anime.gif is dropped for its extension. TROIS.PNG keeps its
    // name as the link writes it, while the 3×3 pixmap shows that Trois.png was read.
    Ressource("Page.md", "![Un](un.png)\nSans parenthèse : deux.png\n![Absente](absente.png)\n"
                         "![Deux](deux.png) ![Trois](TROIS.PNG) ![Gif](anime.gif)");
    const auto directive = etape->CreeDirective({{"fichierMD", "Page.md"}}, 3);
    ASSERT_NE(directive, nullptr);
    ASSERT_EQ(directive->images.size(), 3u);
    EXPECT_EQ(directive->images[0]->DonneNom(), UniChaine("un.png"));
    EXPECT_EQ(directive->images[1]->DonneNom(), UniChaine("deux.png"));
    EXPECT_EQ(directive->images[1]->DonneImage().DonnePixmap().size(), QSize(2, 2));
    EXPECT_EQ(directive->images[2]->DonneNom(), UniChaine("TROIS.PNG"))
        << "the extension's case does not matter";
    EXPECT_EQ(directive->images[2]->DonneImage().DonnePixmap().size(), QSize(3, 3));
    EXPECT_FALSE(directive->images[0]->DonneIndicateur());
    EXPECT_TRUE(directive->texte.Contient("(un.png)")) << "the text keeps its links";
}

TEST_F(TestsDirectives, BoutonsDUneEtapeDAjoutEtDeRetrait) {
    struct Cas {
        std::uint32_t drapeaux;
        int langue;
        std::int32_t typePrincipal;
        const char* principal;
        const char* ignorer;
    };
    // The main button is Retry unless ActionManuelle is set, which makes it Continue. The skip
    // label depends only on Ajout: integration or removal. Language 1 gives French labels and 3
    // English.
    const Cas cas[] = {
        {Visible | Ajout, 1, Reessayer, "Réessayer", "Ignorer cette intégration"},
        {Visible, 1, Reessayer, "Réessayer", "Ignorer ce retrait"},
        {Visible | Ajout | ActionManuelle, 1, Continuer, "Continuer", "Ignorer cette intégration"},
        {Visible | ActionManuelle, 3, Continuer, "Continue", "Ignore this removal"},
        {Visible | Ajout, 3, Reessayer, "Retry", "Ignore this integration"},
    };
    for (const Cas& c : cas) {
        ReglagesMachine::MetsLangue(c.langue);
        // A fresh step per case, so its instruction is built in the language just set.
        auto cible = AjouteEtape(integration, c.drapeaux);
        const InstructionEtapeIntegration& instruction = *cible->DonneInstruction();
        EXPECT_EQ(instruction.actionPrincipale->typeAction, c.typePrincipal) << c.drapeaux;
        EXPECT_EQ(instruction.actionPrincipale->libelle, UniChaine(c.principal)) << c.drapeaux;
        EXPECT_EQ(instruction.actionIgnorer->typeAction, Ignorer);
        EXPECT_EQ(instruction.actionIgnorer->libelle, UniChaine(c.ignorer)) << c.drapeaux;
        // The main action's estAjout mirrors the step's kind; a step without resources has no
        // directives and no complement.
        EXPECT_EQ(instruction.actionPrincipale->estAjout, cible->EstEtapeAjout());
        EXPECT_TRUE(instruction.directives.empty());
        EXPECT_EQ(instruction.complement, nullptr);
    }
}

TEST_F(TestsDirectives, ActionsEtLeursTextes) {
    // An action built with Aucune has an empty label. MetsTypeAction fills the label for a known
    // type, while an unknown type such as 7 is stored but leaves the previous label in place.
    ActionInstructionEtapeIntegration action(Aucune, true);
    EXPECT_TRUE(action.libelle.EstVide());
    action.MetsTypeAction(Continuer);
    EXPECT_EQ(action.libelle, UniChaine("Continuer"));
    action.MetsTypeAction(7);
    EXPECT_EQ(action.typeAction, 7);
    EXPECT_EQ(action.libelle, UniChaine("Continuer"));
    // An instruction built without a step has no main action and no directives.
    const InstructionEtapeIntegration sansEtape(nullptr, nullptr);
    EXPECT_EQ(sansEtape.actionPrincipale, nullptr);
    EXPECT_TRUE(sansEtape.directives.empty());
}

TEST_F(TestsDirectives, PresentationsContinuerEtReessai) {
    // Mode is a bit set: bit 1 shows a directive on Continue and bit 2 on Retry, so mode 3 shows
    // on both.
    auto directive = [](std::uint32_t mode) {
        auto d = std::make_shared<DirectiveIntegration>();
        d->mode = mode;
        return d;
    };
    const auto continuer = directive(1), reessai = directive(2), toutes = directive(3);
    auto manuelle = AjouteEtape(integration, Visible | Ajout | ActionManuelle);
    InstructionEtapeIntegration& instruction = *manuelle->DonneInstruction();
    // AjouteDirective ignores the null pointer, hence three directives, not four.
    for (const auto& d : {continuer, reessai, toutes, std::shared_ptr<DirectiveIntegration>()})
        instruction.AjouteDirective(d);
    EXPECT_EQ(instruction.directives.size(), 3u);

    // PrepareReessai switches the main button to Retry, keeps the directives whose mode has bit 2
    // in the order they were added, and rewinds directiveCourante to zero.
    instruction.PrepareReessai();
    EXPECT_EQ(instruction.actionPrincipale->typeAction, Reessayer);
    EXPECT_EQ(instruction.actionPrincipale->libelle, UniChaine("Réessayer"));
    EXPECT_EQ(instruction.directivesCourantes,
              (std::vector<std::shared_ptr<DirectiveIntegration>>{reessai, toutes}));
    EXPECT_EQ(instruction.directiveCourante, 0u);

    // PrepareContinuer does the converse with bit 1, even on a manual step whose button was
    // already Continue.
    instruction.PrepareContinuer();
    EXPECT_EQ(instruction.actionPrincipale->typeAction, Continuer);
    EXPECT_EQ(instruction.actionPrincipale->libelle, UniChaine("Continuer"));
    EXPECT_EQ(instruction.directivesCourantes,
              (std::vector<std::shared_ptr<DirectiveIntegration>>{continuer, toutes}));
}

} // namespace
