/*
 * Checks the step lists that IntegrationThunderbirdWin builds for adding and removing a connector.
 * Each step is reduced to its title and to the bits packed by Drapeaux, and compared as a whole.
 * The PE fixture installed for each case stands for the client's version. With the 68 Thunderbird
 * fixture or Postbox, the "Affichage du connecteur" step is absent. Further tests cover titles in
 * the agent's language, the compatibility text, the integration type and the usage pages.
 */
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"
#include "ReglagesMachine.h"

namespace {

class TestsListesEtapes : public MachineMozillaDeTest {};

// Title and packed flags compared together, so a step with the right title but wrong flags fails.
struct Etape {
    std::string titre;
    std::uint32_t drapeaux;
    bool operator==(const Etape& autre) const { return titre == autre.titre && drapeaux == autre.drapeaux; }
};

// Lets gtest print a mismatch as title/hex flags, for example "Ajout du connecteur/42".
void PrintTo(const Etape& e, std::ostream* flux) {
    *flux << e.titre << "/" << std::hex << e.drapeaux;
}

// Bits: 0x01 prerequisite, 0x02 visible, 0x04 elevation (counted only for non-prerequisites), 0x08
// manual, 0x10 verified while running, 0x20 no verification, 0x40 add step. Example: 0x52 =
// 0x40|0x10|0x02 and 0x6A = 0x40|0x20|0x08|0x02.
std::uint32_t Drapeaux(IEtapeIntegration& e) {
    return (e.EstPrerequis() ? 0x01 : 0) | (e.EstVisible() ? 0x02 : 0) |
           (e.NecessiteElevation() && !e.EstPrerequis() ? 0x04 : 0) | (e.EstActionManuelle() ? 0x08 : 0) |
           (e.EstVerifieEnExecution() ? 0x10 : 0) | (e.EstSansVerification() ? 0x20 : 0) |
           (e.EstEtapeAjout() ? 0x40 : 0);
}

TEST_F(TestsListesEtapes, EtapesVisiblesDAjoutEtDeRetrait) {
    struct Cas {
        const char* identifiant;
        const char* pe;
        std::vector<Etape> ajout;
    };
    const std::vector<Etape> communes = {{"Fermeture du logiciel", 0x52},
                                         {"Vérification des préférences de l’utilisateur", 0x42},
                                         {"Ajout du client de messagerie native", 0x42},
                                         {"Ajout du connecteur", 0x42},
                                         {"Activation du connecteur", 0x6A}};
    // The 78 and 91 fixtures expect the common steps plus the display step at the end.
    std::vector<Etape> avecVisibilite = communes;
    avecVisibilite.push_back({"Affichage du connecteur", 0x42});
    const Cas cas[] = {
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-91.0.exe", avecVisibilite},
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-78.0.exe", avecVisibilite},
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-68.0.exe", communes},
        {"Postbox.Multiversions.x86", "pe/postbox-7.0.exe", communes},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pe);
        TearDown();
        SetUp();
        // A Postbox identifier installs postbox.exe in its own folder; the other cases install
        // thunderbird.exe from the case's PE.
        if (UniChaine(c.identifiant).Contient("Postbox"))
            InstalleClient("postbox.exe", "C:\\Program Files\\Postbox", c.pe);
        else
            InstalleThunderbird(c.pe);
        IntegrationThunderbirdWin integration(c.identifiant, nullptr);
        ListeEtapes etapes;
        integration.DonneEtapesAjout(etapes);
        std::vector<Etape> ajout;
        for (const auto& e : etapes)
            ajout.push_back({e->DonneTitre().PreteCString(), Drapeaux(*e)});
        EXPECT_EQ(ajout, c.ajout);
        // The hidden machine-wide registration sits between activation and visibility.
        EXPECT_EQ(etapes[4]->DonneIdEtape(), UniChaine(c.identifiant) + ".Ajout.4");
        if (etapes.size() > 5) {
            EXPECT_EQ(etapes[5]->DonneIdEtape(), UniChaine(c.identifiant) + ".Ajout.6");
        }

        // The same list is reused. Expecting exactly two entries means the call must replace its
        // contents, not append to them.
        integration.DonneEtapesSuppression(etapes);
        std::vector<Etape> retrait;
        for (const auto& e : etapes)
            retrait.push_back({e->DonneTitre().PreteCString(), Drapeaux(*e)});
        EXPECT_EQ(retrait,
                  (std::vector<Etape>{{"Fermeture du logiciel", 0x12}, {"Retrait du connecteur", 0x02}}));
    }
}

TEST_F(TestsListesEtapes, TitresDansLaLangueDeLAgent) {
    // With the agent's language set to 3, the titles and the compatibility text are expected in
    // English.
    ReglagesMachine::MetsLangue(3);
    InstalleThunderbird();
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    ListeEtapes etapes;
    integration.DonneEtapesAjout(etapes);
    std::vector<UniChaine> titres;
    for (const auto& e : etapes)
        titres.push_back(e->DonneTitre());
    const std::vector<UniChaine> attendu = {
        "Closing the software", "User preferences verification", "Adding the native messaging client",
        "Add the connector",    "Activating the connector",      "Display of the connector"};
    EXPECT_EQ(titres, attendu);
    EXPECT_EQ(integration.DonneTexteCompatibilite(),
              UniChaine("Supported versions: 68, 78, 91\n\n*Compatible with Oubliex!"));
    // Same type value that IntegrationDeTest returns by default.
    EXPECT_EQ(integration.DonneTypeIntegration(), 2);
    EXPECT_FALSE(integration.DiagnosticEstDisponible());
}

TEST_F(TestsListesEtapes, PagesDUtilisation) {
    IntegrationThunderbirdWin thunderbird("Thunderbird.Multiversions.x86", nullptr);
    IntegrationThunderbirdWin postbox("Postbox.Multiversions.x86", nullptr);
    // Both clients report two usage pages.
    EXPECT_EQ(thunderbird.DonneNombreInfosUtilisation(), 2u);
    EXPECT_EQ(postbox.DonneNombreInfosUtilisation(), 2u);
    EcrisFichier("C:\\Program Files\\Vireline\\Ressources\\Brevalto\\ConnecteurPostboxFr.md", "# Postbox");
    EcrisFichier("C:\\Program Files\\Vireline\\Ressources\\Commun\\UtiliseOubliexFr.md", "# Oubliex");
    // The Postbox text joins its own page and the shared one, in that order, each followed by two
    // spaces and a newline.
    const ContenuInfosUtilisation contenu = postbox.DonneInfosUtilisation();
    EXPECT_EQ(contenu.texte, UniChaine("# Postbox  \n# Oubliex  \n"));
    EXPECT_FALSE(thunderbird.DonneInfosUtilisation().texte.Contient("Postbox"));
}

} // namespace
