// What the agent reports: diagnostic, usage page and journal.
#include "AgentDeTest.h"

#include <QImage>
#include <QRegularExpression>
#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class TestsRapports : public AgentDeTest {
protected:
    // Every report test starts on a machine with the integration's software prepared.
    void SetUp() override {
        AgentDeTest::SetUp();
        PrepareThunderbird();
    }
};

TEST_F(TestsRapports, LeDiagnosticDonneChaqueIntegrationEtLeDossierDesFichiers) {
    const Execution sommaire = Agent({"diagnostic"});
    ASSERT_EQ(sommaire.code, 0) << sommaire.erreurs.toStdString();
    const std::string texte = sommaire.sortie.toStdString();
    // The diagnostic integrations first, then the others.
    EXPECT_THAT(texte, HasSubstr("Thunderbird : le logiciel installé, quelle que soit sa version "
                                 "(Thunderbird.VersionIndefinie.x86)\n"
                                 "  Logiciel présent : Vrai\n"
                                 "  Emplacement du logiciel : C:\\Program Files\\Mozilla Thunderbird\n"
                                 "  Architecture : 32 bits\n"
                                 "  Version logiciel : 91\n"
                                 "  Logiciel compatible : Faux\n"));
    // std::string::find gives npos, the largest value, when absent, so a missing first integration
    // fails this check while a missing second one would not.
    EXPECT_LT(texte.find("(Postbox.VersionIndefinie.x86)"), texte.find("(Thunderbird.Multiversions.x86)"));
    EXPECT_THAT(texte, HasSubstr("Postbox : le connecteur, pour les versions prises en charge "
                                 "(Postbox.Multiversions.x86)\n  Logiciel présent : Faux\n"));
    // The registry section appears only with --detaille, checked at the end of this test.
    EXPECT_THAT(texte, Not(HasSubstr("Informations dans le registre de Vireline")));
    // The gathered-files folder is reported both by its Windows path and by where that path lies
    // under the test root on the host.
    EXPECT_THAT(texte,
                HasSubstr("Fichiers rassemblés : C:\\Users\\Utilisateur\\AppData\\Local\\Temp\\Vireline\\"
                          "CorvikInfos\n  sur l’hôte : " +
                          Racine().toStdString() +
                          "/C/Users/Utilisateur/AppData/Local/Temp/Vireline/CorvikInfos\n"));

    const Execution detaille = Agent({"diagnostic", "--detaille"});
    ASSERT_EQ(detaille.code, 0);
    EXPECT_THAT(
        detaille.sortie.toStdString(),
        HasSubstr("\n\n  ----------------Informations dans le registre de Vireline -----------------\n"));
}

TEST_F(TestsRapports, LaPageDUtilisationEnHtmlRelieLeSommaireAuxTitres) {
    // CRLF line endings check that the Markdown reader treats them like plain newlines.
    EcrisRessource("ConnecteurThunderbirdFr.md",
                   "# Utiliser le connecteur\r\n\r\nCliquez sur le bouton :\r\n\r\n"
                   "![Le bouton](bouton-thunderbird.png)\r\n\r\n## Détails\r\n");
    EcrisRessource("bouton-thunderbird.png", OctetsPng(2, 2, Qt::red));
    EcrisRessource("UtiliseOubliexFr.md", "# 2. L’Oubliex\n\nIl rappelle les pièces jointes oubliées.\n",
                   false);

    // The integration is named here with a capital and below in lower case; both are accepted.
    const Execution texte = Agent({"usage", "Thunderbird"});
    ASSERT_EQ(texte.code, 0) << texte.erreurs.toStdString();
    // Rendered for a terminal: no anchor, no Markdown mark, the image by its file.
    EXPECT_THAT(texte.sortie.toStdString(),
                HasSubstr("Sommaire :\n  - Utiliser le connecteur\n  - 2. L’Oubliex\n\n"
                          "Utiliser le connecteur\n======================\n\nCliquez sur le bouton :\n\n"
                          "[image : " +
                          Racine().toStdString() + "/agent/images/image-"));
    EXPECT_THAT(texte.sortie.toStdString(),
                HasSubstr(".png]\n\nDétails\n-------\n\n2. L’Oubliex\n============\n\n"
                          "Il rappelle les pièces jointes oubliées.\n"));
    // The image is given by a file path, never inlined, and the headings lose their # marks.
    EXPECT_THAT(texte.sortie.toStdString(), Not(HasSubstr("base64")));
    EXPECT_THAT(texte.sortie.toStdString(), Not(HasSubstr("#")));
    // The path between "[image : " and "]" is captured, and the file it names must be the 2 × 2
    // red PNG, which shows the resource was copied out under agent/images.
    const QRegularExpressionMatch image = QRegularExpression("\\[image : ([^\\]]+)\\]").match(texte.sortie);
    ASSERT_TRUE(image.hasMatch());
    EXPECT_EQ(QImage(image.captured(1)).pixelColor(0, 0), QColor(Qt::red));

    const QString fichier = Racine() + "/page.html";
    const Execution html = Agent({"usage", "thunderbird", "--html", fichier});
    ASSERT_EQ(html.code, 0) << html.erreurs.toStdString();
    // With --html, standard output only confirms where the page went.
    EXPECT_EQ(html.sortie, "Page d’utilisation écrite : " + fichier + "\n");
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string page = f.readAll().toStdString();
    EXPECT_THAT(page, HasSubstr("<html lang=\"fr\">\n"));
    EXPECT_THAT(page, HasSubstr("<title>Connecteur Thunderbird — utilisation</title>\n<style>\n"));
    // Anchor ids are the heading text in lower case without spaces or punctuation: "Utiliser le
    // connecteur" gives "utiliserleconnecteur", "2. L’Oubliex" gives "2loubliex".
    EXPECT_THAT(page, HasSubstr("<li><a href=\"#utiliserleconnecteur\">Utiliser le connecteur</a></li>\n"
                                "<li><a href=\"#2loubliex\">2. L’Oubliex</a></li>\n"));
    EXPECT_THAT(page, HasSubstr("<h1 id=\"utiliserleconnecteur\">Utiliser le connecteur</h1>"));
    EXPECT_THAT(page, HasSubstr("<h1 id=\"2loubliex\">2. L’Oubliex</h1>"));
    // Only the first heading of each text is in the table of contents.
    EXPECT_THAT(page, HasSubstr("<h2>Détails</h2>"));
    // The image is embedded as a base64 data URI, so the page holds no reference to the resource
    // file name.
    EXPECT_THAT(page, HasSubstr("<img src=\"data:image/png;base64,"));
    EXPECT_THAT(page, Not(HasSubstr("bouton-thunderbird.png")));
}

TEST_F(TestsRapports, SansPageDUtilisationLaCommandeEstInachevee) {
    const Execution execution = Agent({"usage", "postbox"});
    // An integration without a usage page ends the command with code 1 and a plain message.
    EXPECT_EQ(execution.code, 1);
    EXPECT_EQ(execution.sortie, "Aucune page d’utilisation pour Postbox.\n");
}

TEST_F(TestsRapports, LeJournalDeLaDerniereExecutionCommenceASaCommande) {
    ASSERT_EQ(Agent({"list"}).code, 0);
    // Two commands run, so the last-execution extract must hold the second and none of the first.
    ASSERT_EQ(Agent({"lift", "postbox"}).code, 0);
    const Execution derniere = Agent({"journal", "--derniere-execution"});
    ASSERT_EQ(derniere.code, 0);
    EXPECT_THAT(derniere.sortie.toStdString(), HasSubstr("\tAgent : commande « lift postbox »\n"));
    EXPECT_THAT(derniere.sortie.toStdString(), HasSubstr("\tImplIntegrationLogiciel::Initialise - debut < "
                                                         "Thunderbird.Multiversions.x86 >\n"));
    EXPECT_THAT(derniere.sortie.toStdString(), Not(HasSubstr("« list »")));
    // The extract starts with "20", the start of a journal line, not in the middle of one.
    EXPECT_TRUE(derniere.sortie.startsWith(QString::fromUtf8("20"))) << derniere.sortie.toStdString();

    const Execution tout = Agent({"journal"});
    EXPECT_THAT(tout.sortie.toStdString(), HasSubstr("\tAgent : commande « list »\n"));
    // The full journal ends with exactly the last-execution extract, which is therefore a suffix
    // of it.
    EXPECT_TRUE(tout.sortie.endsWith(derniere.sortie));
}

TEST_F(TestsRapports, LaLangueChoisieTraduitCeQueLeModuleDonne) {
    // --langue is accepted both before the command and after it, and it also translates the text
    // that comes from the module.
    const Execution diagnostic = Agent({"--langue", "en", "diagnostic"});
    ASSERT_EQ(diagnostic.code, 0);
    EXPECT_THAT(diagnostic.sortie.toStdString(), HasSubstr("  Software present: True\n"));
    const Execution francais = Agent({"diagnostic", "--langue", "fr"});
    EXPECT_THAT(francais.sortie.toStdString(), HasSubstr("  Logiciel présent : Vrai\n"));
}

} // namespace
