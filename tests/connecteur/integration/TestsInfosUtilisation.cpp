/*
 * Checks how an integration builds its usage information page from Markdown resources. Each entry
 * names a French and an English resource, and the current language picks one of the two. Each
 * resource that is read adds its text followed by two spaces and a newline. The first heading of
 * each resource becomes a table-of-contents entry, with an anchor derived from its title, and
 * image file names found in the text are replaced by base64 PNG data. InitialiseInfosUtilisation
 * must run before DonneInfosUtilisation; the page is kept once it has a heading and rebuilt on
 * each call otherwise.
 */
#include "IntegrationDeTest.h"
#include "MachineDeTest.h"
#include "ReglagesMachine.h"
#include "RessourcesModuleBrevalto.h"

#include <QImage>

namespace {

class TestsInfosUtilisation : public MachineDeTest {
protected:
    // Writes into the folder that DonneDossierRessources returns for the flag, so a test can put
    // one resource in the specific folder and another in the common one.
    void Ressource(const char* nom, const QByteArray& contenu, bool specifique = true) {
        EcrisFichier(RessourcesModuleBrevalto::DonneDossierRessources(specifique) + UniChaine(nom), contenu);
    }
    void Entree(const char* francais, const char* anglais, bool specifique = true) {
        integration.entreesInfos.push_back(
            std::make_shared<InfosUtilisationIntegration>(francais, anglais, specifique));
    }
    ContenuInfosUtilisation Contenu() {
        integration.InitialiseInfosUtilisation();
        return integration.DonneInfosUtilisation();
    }
    // Each test gets its own integration; a test that needs an empty cache replaces this one or
    // builds another.
    IntegrationDeTest integration{"Thunderbird.Multiversions.x86", nullptr};
};

TEST_F(TestsInfosUtilisation, DeuxEntreesFontLaPageEtSonSommaire) {
    Ressource("UnFr.md", "# Utiliser le connecteur\nTexte un.");
    Ressource("DeuxFr.md", "Intro\n## Réglages avancés\nTexte deux.", false);
    Ressource("UnEn.md", "# Using the connector");
    Entree("UnFr.md", "UnEn.md");
    Entree("DeuxFr.md", "DeuxEn.md", false);
    const ContenuInfosUtilisation contenu = Contenu();
    // Resources are joined in entry order, each followed by two spaces and a newline, so "Texte
    // un." becomes "Texte un.  \n".
    EXPECT_EQ(
        contenu.texte,
        UniChaine("# Utiliser le connecteur\nTexte un.  \nIntro\n## Réglages avancés\nTexte deux.  \n"));
    // The anchor is the title in lower case with spaces, punctuation and non-ASCII letters
    // dropped: "Réglages avancés" gives "rglagesavancs". The second heading is found even though
    // its resource does not start with one.
    const SommaireInfosUtilisation attendu = {{"Utiliser le connecteur", "utiliserleconnecteur"},
                                              {"Réglages avancés", "rglagesavancs"}};
    EXPECT_EQ(contenu.sommaire, attendu);
    // Counts both entries, even though DeuxEn.md was never written.
    EXPECT_EQ(integration.DonneNombreInfosUtilisation(), 2u);
    EXPECT_TRUE(integration.PossedeInfosUtilisation());

    // Cached: the resources are no longer read.
    Ressource("UnFr.md", "# Changé");
    const ContenuInfosUtilisation encore = integration.DonneInfosUtilisation();
    EXPECT_EQ(encore.texte, contenu.texte);
    EXPECT_EQ(encore.sommaire, contenu.sommaire);

    // The language chooses the resource; an absent one is left out.
    IntegrationDeTest anglaise("Thunderbird.Multiversions.x86", nullptr);
    // A fresh integration gets the same entries, so nothing cached in the first one is reused.
    anglaise.entreesInfos = integration.entreesInfos;
    anglaise.InitialiseInfosUtilisation();
    // The language is set after InitialiseInfosUtilisation and still takes effect, so the resource
    // is chosen when the page is fetched. DeuxEn.md is absent and adds nothing.
    ReglagesMachine::MetsLangue(3);
    const ContenuInfosUtilisation enAnglais = anglaise.DonneInfosUtilisation();
    EXPECT_EQ(enAnglais.texte, UniChaine("# Using the connector  \n"));
}

TEST_F(TestsInfosUtilisation, PremierTitreEtAncre) {
    struct Cas {
        const char* texte;
        const char* titre;
        const char* ancre;
    };
    // The title runs from the first '#' run to the end of its line, without the '\r'. A '#' inside
    // a sentence still starts it, so "#3 ici" gives "3 ici". A '#' with nothing after it gives no
    // entry, and a later real heading is not looked for.
    const Cas cas[] = {
        {"# 1. Installer\r\nSuite", "1. Installer", "1installer"},
        {"# Titre", "Titre", "titre"},
        {"Avant\n\n### Étape n°2 : fin\nSuite", "Étape n°2 : fin", "tapen2fin"},
        {"Voir le point #3 ici\nLigne suivante", "3 ici", "3ici"},
        {"Le dernier caractère est #", "", ""},
        {"#\n# Vrai titre", "", ""},
    };
    for (const Cas& c : cas) {
        // The machine and the integration are reset for each case; otherwise a page with a heading
        // would stay cached from the previous case.
        TearDown();
        SetUp();
        integration = IntegrationDeTest("Thunderbird.Multiversions.x86", nullptr);
        Ressource("Page.md", c.texte);
        Entree("Page.md", "Page.md");
        const ContenuInfosUtilisation contenu = Contenu();
        const SommaireInfosUtilisation attendu =
            *c.titre ? SommaireInfosUtilisation{{c.titre, c.ancre}} : SommaireInfosUtilisation{};
        EXPECT_EQ(contenu.sommaire, attendu) << c.texte;
    }
}

TEST_F(TestsInfosUtilisation, SansTitreLaPageEstRefaiteSansSeRepeter) {
    Ressource("Page.md", "Pas de titre.");
    Entree("Page.md", "Page.md");
    // An entry with empty names and one whose resource is absent add no text.
    Entree("", "");
    Entree("Absente.md", "Absente.md");
    EXPECT_EQ(Contenu().texte, UniChaine("Pas de titre.  \n"));
    Ressource("Page.md", "Relu.");
    // Without a heading the page is not kept, so the changed resource is read again, and its text
    // appears once rather than after the earlier build.
    const ContenuInfosUtilisation refait = integration.DonneInfosUtilisation();
    EXPECT_EQ(refait.texte, UniChaine("Relu.  \n"));
    EXPECT_TRUE(refait.sommaire.empty());
}

TEST_F(TestsInfosUtilisation, SansTexteIlNYAPasDInfos) {
    Ressource("Vide.md", "");
    Entree("Vide.md", "Vide.md");
    Entree("Absente.md", "Absente.md");
    // An empty resource plus an absent one leave no text, so the integration reports no usage
    // information.
    integration.InitialiseInfosUtilisation();
    EXPECT_FALSE(integration.PossedeInfosUtilisation());
    EXPECT_TRUE(integration.DonneInfosUtilisation().texte.EstVide());
}

TEST_F(TestsInfosUtilisation, LesImagesSontIntegrees) {
    Ressource("capture.png", OctetsPng(4, 3, Qt::red));
    Ressource("anime.gif", OctetsPng(2, 2, Qt::blue));
    Ressource("Grande.png", OctetsPng(5, 5, Qt::green));
    Ressource("Page.md", "# Page\n![Capture](capture.png) puis ![Anim](anime.gif)\nEt capture.png encore.\n"
                         "![Absente](absente.png) ![Grande](GRANDE.PNG)");
    Entree("Page.md", "Page.md");
    const UniChaine texte = Contenu().texte;
    // position receives the start of the data prefix. "(data:image/png;base64," is 23 characters
    // long, so the encoded image runs from position + 23 up to the next ')'.
    long position = -1;
    EXPECT_FALSE(texte.Contient("(capture.png)"));
    ASSERT_TRUE(texte.Contient("(data:image/png;base64,", position));
    const long fin = [&] {
        long p = -1;
        texte.Contient(UniCaractere(')'), p, position);
        return p;
    }();
    const QByteArray png = QByteArray::fromBase64(
        texte.SousChaine(position + 23, fin - position - 23).DonneQString().toLatin1());
    // Decoding gives back the 4×3 image written as capture.png.
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(4, 3));
    // Every occurrence of the name is replaced, even outside a link.
    EXPECT_FALSE(texte.Contient("capture.png encore"));
    // A ".gif" before a ".png" is never reached; a missing image stays as written.
    EXPECT_TRUE(texte.Contient("(anime.gif)"));
    EXPECT_TRUE(texte.Contient("(absente.png)"));
    // The extension's case does not matter.
    EXPECT_FALSE(texte.Contient("GRANDE.PNG"));
    // GRANDE.PNG is matched with the resource Grande.png, so the case of the whole name is
    // ignored, and the untouched absente.png link sits just before it.
    EXPECT_TRUE(texte.Contient("(absente.png) ![Grande](data:image/png;base64,"));
}

TEST_F(TestsInfosUtilisation, LaPageEstEnFrancaisPourLaLangueUnSeulement) {
    Ressource("PageFr.md", "# Utiliser le connecteur");
    Ressource("PageEn.md", "# Using the connector");
    struct Cas {
        int langue;
        const char* texte;
        bool pageSansFrancais;
    };
    const Cas cas[] = {
        {1, "# Utiliser le connecteur  \n", false},
        {2, "# Using the connector  \n", true},
        {3, "# Using the connector  \n", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.langue);
        // The language is set before the integration is built: 1 gives French, and 2 and 3 give
        // English.
        ReglagesMachine::MetsLangue(c.langue);
        IntegrationDeTest page("Thunderbird.Multiversions.x86", nullptr);
        page.entreesInfos = {std::make_shared<InfosUtilisationIntegration>("PageFr.md", "PageEn.md", true)};
        page.InitialiseInfosUtilisation();
        EXPECT_EQ(page.DonneInfosUtilisation().texte, UniChaine(c.texte));
        IntegrationDeTest sansFrancais("Thunderbird.Multiversions.x86", nullptr);
        sansFrancais.entreesInfos = {
            std::make_shared<InfosUtilisationIntegration>("AbsenteFr.md", "PageEn.md", true)};
        sansFrancais.InitialiseInfosUtilisation();
        // With the French resource missing, only the English languages find a page, so presence
        // follows the current language's resource.
        EXPECT_EQ(sansFrancais.PossedeInfosUtilisation(), c.pageSansFrancais);
    }
}

// A .gif with no .png in the page is replaced too, with the same PNG data prefix.
TEST_F(TestsInfosUtilisation, UnGifSeulEstIntegre) {
    Ressource("anime.gif", OctetsPng(2, 2, Qt::blue));
    Ressource("Page.md", "# Page\n![Anim](anime.gif)");
    Entree("Page.md", "Page.md");
    const UniChaine texte = Contenu().texte;
    EXPECT_FALSE(texte.Contient("anime.gif"));
    EXPECT_TRUE(texte.Contient("(data:image/png;base64,"));
}

} // namespace
