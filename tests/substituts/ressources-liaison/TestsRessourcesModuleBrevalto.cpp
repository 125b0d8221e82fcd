/*
 * Checks that RessourcesModuleBrevalto finds text and PNG resources by name, without regard to
 * case, in the module's own folder or in the common one. It must refuse any name that leaves the
 * asked folder. SetUp lays out both folders, plus an empty text, a false PNG, a folder named like
 * a text, and decoys beside, above and on another drive.
 */
#include "Machine.h"
#include "MachineDeTest.h"
#include "RessourcesModuleBrevalto.h"

#include <QBuffer>
#include <QImage>

namespace {

const UniChemin kSpecifiques = "C:\\Program Files\\Vireline\\Ressources\\Brevalto";
const UniChemin kCommunes = "C:\\Program Files\\Vireline\\Ressources\\Commun";

class TestsRessourcesModuleBrevalto : public MachineDeTest {
protected:
    void SetUp() override {
        MachineDeTest::SetUp();
        EcrisFichier(kSpecifiques + "ActivationConnecteurThunderbird_fr.md",
                     "# Activer le connecteur\n\nCliquez sur « Activer » ![capture](capture.png)\n");
        EcrisFichier(kSpecifiques + "capture.png", OctetsPng(4, 3, Qt::red));
        EcrisFichier(kSpecifiques + "Vide_fr.md", "");
        EcrisFichier(kSpecifiques + "pas-une-image.png", "ceci n’est pas un PNG");
        EcrisFichier(kCommunes + "DirectiveEnExecution_fr.md", "Fermez {1} pour continuer.");
        EcrisFichier(kCommunes + "capture.png", OctetsPng(2, 2, Qt::blue));
        // A folder named with a text extension must not be read as a text.
        CreeDossier(kSpecifiques + "dossier.md");
        EcrisFichier("C:\\Program Files\\Vireline\\Ressources\\secret.md", "hors du dossier");
        EcrisFichier("C:\\Program Files\\Vireline\\Ressources\\Brevalto.md", "hors du dossier");
        EcrisFichier("D:\\secret.md", "autre lecteur");
    }
};

TEST_F(TestsRessourcesModuleBrevalto, UnTexteEstLuDansLeDossierDemande) {
    // `specifique` picks the module's folder over the common one; `texte` is what a found name
    // must give.
    struct Cas {
        const char* nom;
        bool specifique;
        bool trouve;
        const char* texte;
    };
    // The lower-case name still finds the mixed-case file, but a file of one folder is never found
    // when the other folder is asked. Every row after "Absente_en.md" tries a way out of the
    // folder (parent, rooted path, drive, drive-relative, stream name) or names something that is
    // no file.
    const Cas cas[] = {
        {"ActivationConnecteurThunderbird_fr.md", true, true,
         "# Activer le connecteur\n\nCliquez sur « Activer » ![capture](capture.png)\n"},
        {"activationconnecteurthunderbird_FR.MD", true, true,
         "# Activer le connecteur\n\nCliquez sur « Activer » ![capture](capture.png)\n"},
        {"DirectiveEnExecution_fr.md", false, true, "Fermez {1} pour continuer."},
        {"Vide_fr.md", true, true, ""},
        {"DirectiveEnExecution_fr.md", true, false, ""},
        {"ActivationConnecteurThunderbird_fr.md", false, false, ""},
        {"Absente_en.md", true, false, ""},
        {"dossier.md", true, false, ""},
        {"", true, false, ""},
        {"..\\secret.md", true, false, ""},
        {"../secret.md", true, false, ""},
        {"..", true, false, ""},
        {"...md", true, false, ""},
        {"\\Program Files\\Vireline\\Ressources\\secret.md", true, false, ""},
        {"D:\\secret.md", false, false, ""},
        {"D:secret.md", false, false, ""},
        {"C:..\\Brevalto.md", true, false, ""},
        {"capture.png:flux", true, false, ""},
    };
    for (const Cas& c : cas) {
        // The output starts as "avant", so a failed lookup can be seen to leave it untouched.
        UniChaine texte("avant");
        EXPECT_EQ(RessourcesModuleBrevalto::DonneRessourceTexte(c.nom, c.specifique, texte), c.trouve)
            << c.nom << (c.specifique ? " (spécifique)" : " (commune)");
        EXPECT_EQ(texte, UniChaine(c.trouve ? c.texte : "avant")) << c.nom;
    }
}

TEST_F(TestsRessourcesModuleBrevalto, UneImagePngEstChargeeDepuisLeDossierDemande) {
    ImageCommune specifique;
    ASSERT_TRUE(RessourcesModuleBrevalto::DonneRessourceImage("capture.png", true, specifique));
    // Size and colour tell which folder answered: 4x3 red is the module's own capture, 2x2 blue
    // the common one.
    EXPECT_EQ(specifique.DonnePixmap().size(), QSize(4, 3));
    EXPECT_EQ(specifique.DonnePixmap().toImage().pixelColor(0, 0), QColor(Qt::red));

    ImageCommune commune;
    ASSERT_TRUE(RessourcesModuleBrevalto::DonneRessourceImage("CAPTURE.PNG", false, commune));
    EXPECT_EQ(commune.DonnePixmap().size(), QSize(2, 2));
    EXPECT_EQ(commune.DonnePixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
}

TEST_F(TestsRessourcesModuleBrevalto, UneImageAbsenteOuQuiNEnEstPasUneNeChargeRien) {
    // A text file, a non-PNG and a folder fail like an absent name. "..\Brevalto\capture.png"
    // fails too, even though it leads back to an existing image.
    for (const char* nom : {"absente.png", "pas-une-image.png", "ActivationConnecteurThunderbird_fr.md",
                            "..\\Brevalto\\capture.png", "", "dossier.md"}) {
        ImageCommune image;
        EXPECT_FALSE(RessourcesModuleBrevalto::DonneRessourceImage(nom, true, image)) << nom;
        EXPECT_TRUE(image.EstVide()) << nom;
    }
}

TEST_F(TestsRessourcesModuleBrevalto, SansMachineAucuneRessourceNEstTrouvee) {
    // With no machine chosen, names that exist in the folder are not found.
    Machine::Choisis(QString());
    UniChaine texte;
    EXPECT_FALSE(RessourcesModuleBrevalto::DonneRessourceTexte("DirectiveEnExecution_fr.md", false, texte));
    ImageCommune image;
    EXPECT_FALSE(RessourcesModuleBrevalto::DonneRessourceImage("capture.png", true, image));
}

} // namespace
