/*
 * Checks the Markdown pages and pictures that the connector module reads once
 * InstallationAgent::Installe has set up the agent under the root folder. kPages lists each page
 * by its French and English names, along with the folder it must sit in and what its text must
 * contain. The first test asks for every page by both names and checks where it is found, its
 * length, its "{1}" placeholder and its heading. The second pulls every ".png" link out of each
 * page's text and loads each picture from the same folder as the page.
 */
#include "ImageCommune.h"
#include "InstallationAgent.h"
#include "MachineDeTest.h"
#include "RessourcesModuleBrevalto.h"

#include <QRegularExpression>
#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Every Markdown page the connector module asks for, by the names it asks them by.
struct Page {
    // The name the module asks for in French; anglais is the English page's name.
    const char* francais;
    const char* anglais;
    bool specifique; // the connector's own folder, else the agent's common one
    // True when the page must contain the "{1}" placeholder, false when it must contain none.
    bool avecParametre;
    bool pageUtilisation; // begins with the "# " heading of its table-of-contents entry
};

// Ten pages; the three with specifique false are read from the agent's common folder, the other
// seven from the connector's own.
const Page kPages[] = {
    {"DirectiveEnExecution_fr.md", "DirectiveEnExecution_en.md", false, true, false},
    {"DirectivePrefsUtilisateurAbsentes_fr.md", "DirectivePrefsUtilisateurAbsentes_en.md", false, true,
     false},
    {"UtiliseOubliexFr.md", "UtiliseOubliexEn.md", false, false, true},
    {"ActivationConnecteurThunderbird_fr.md", "ActivationConnecteurThunderbird_en.md", true, false, false},
    {"ActivationConnecteurPostbox_fr.md", "ActivationConnecteurPostbox_en.md", true, false, false},
    {"ActivationConnecteurThunderbirdOuvert_fr.md", "ActivationConnecteurThunderbirdOuvert_en.md", true,
     false, false},
    {"ActivationConnecteurPostboxOuvert_fr.md", "ActivationConnecteurPostboxOuvert_en.md", true, false,
     false},
    {"VisibilitayConnecteurThunderbirdFr.md", "VisibilitayConnecteurThunderbirdEn.md", true, false, false},
    {"ConnecteurThunderbirdFr.md", "ConnecteurThunderbirdEn.md", true, false, true},
    {"ConnecteurPostboxFr.md", "ConnecteurPostboxEn.md", true, false, true},
};

class TestsRessourcesAgent : public MachineDeTest {
protected:
    void SetUp() override {
        MachineDeTest::SetUp();
        // Installation must succeed before any resource can be read; a throw stops the test.
        ASSERT_NO_THROW(InstallationAgent::Installe(Racine()));
    }
};

TEST_F(TestsRessourcesAgent, ChaquePageExisteDansLesDeuxLanguesEtDansSonDossier) {
    for (const Page& page : kPages) {
        for (const char* nom : {page.francais, page.anglais}) {
            UniChaine texte;
            ASSERT_TRUE(RessourcesModuleBrevalto::DonneRessourceTexte(nom, page.specifique, texte)) << nom;
            UniChaine ailleurs;
            // The same name asked for in the other folder must not be found, so a page sits in
            // exactly one of the two.
            EXPECT_FALSE(RessourcesModuleBrevalto::DonneRessourceTexte(nom, !page.specifique, ailleurs))
                << nom;
            const std::string markdown = texte.PreteCString();
            // A page of 100 bytes or fewer fails, which catches empty or stub files.
            EXPECT_GT(markdown.size(), 100u) << nom;
            if (page.avecParametre) {
                EXPECT_THAT(markdown, HasSubstr("{1}")) << nom;
            } else {
                EXPECT_THAT(markdown, Not(HasSubstr("{1}"))) << nom;
            }
            if (page.pageUtilisation) {
                EXPECT_THAT(markdown, StartsWith("# ")) << nom;
            }
        }
        UniChaine francais, anglais;
        RessourcesModuleBrevalto::DonneRessourceTexte(page.francais, page.specifique, francais);
        RessourcesModuleBrevalto::DonneRessourceTexte(page.anglais, page.specifique, anglais);
        // The two languages must differ, which catches an English page copied from the French one.
        EXPECT_NE(francais, anglais) << page.francais;
    }
}

// The module takes a picture as the text between "(" and ".png"; each one must load from the page's folder.
TEST_F(TestsRessourcesAgent, ChaqueImageDUnePageSeCharge) {
    // Captures the text inside "(...)" that ends with ".png" and holds no parenthesis, in any
    // letter case; "![x](img/a.PNG)" yields "img/a.PNG".
    const QRegularExpression lien(QStringLiteral("\\(([^()]*\\.png)\\)"),
                                  QRegularExpression::CaseInsensitiveOption);
    int images = 0;
    for (const Page& page : kPages) {
        for (const char* nom : {page.francais, page.anglais}) {
            UniChaine texte;
            RessourcesModuleBrevalto::DonneRessourceTexte(nom, page.specifique, texte);
            // Every ".png" must be inside a matching link: text holding "a.png" outside
            // parentheses counts 1 against 0 matches and fails.
            EXPECT_EQ(texte.DonneQString().count(QStringLiteral(".png"), Qt::CaseInsensitive),
                      texte.DonneQString().count(lien))
                << nom << " nomme une image hors d’un lien";
            // images is increased once per link found, across all pages and both languages.
            for (auto it = lien.globalMatch(texte.DonneQString()); it.hasNext(); ++images) {
                const QString image = it.next().captured(1);
                ImageCommune chargee;
                EXPECT_TRUE(
                    RessourcesModuleBrevalto::DonneRessourceImage(UniChaine(image), page.specifique, chargee))
                    << nom << " : " << image.toStdString();
            }
        }
    }
    // At least 12 links must be found overall, so the check cannot pass on pages that lost their
    // pictures.
    EXPECT_GE(images, 12);
}

} // namespace
