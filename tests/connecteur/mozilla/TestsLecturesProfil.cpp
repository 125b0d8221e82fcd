#include "BarresCompositionProfil.h"
#include "ChangementsFichier.h"
#include "IntegrationThunderbirdWin.h"
#include "ListeExtensionsProfil.h"
#include "MachineMozillaDeTest.h"

namespace {

class TestsLecturesProfil : public MachineMozillaDeTest {
protected:
    static QByteArray Barre(const char* ensemble) {
        return QByteArray(R"({"chrome://messenger/content/messengercompose/messengercompose.xhtml":)"
                          R"({"composeToolbar2":{"currentset":")") +
               ensemble + R"("}}})";
    }
};

const ChangementsFichier::Maniere kManieres[] = {
    ChangementsFichier::EnPlace, ChangementsFichier::EnPlaceDateRemise,
    ChangementsFichier::RemplaceDateRemise, ChangementsFichier::EnPlaceAussitot};

// Parsed once while the file stays as it is; parsed again after any change that
// keeps its size, as when the client enables an add-on between two steps.
TEST_F(TestsLecturesProfil, UneListeDExtensionsChangeeAMemeTailleEstRelue) {
    const UniChemin fichier = UniChemin(kProfilsThunderbird) + UniChaine("a\\extensions.json");
    for (const ChangementsFichier::Maniere maniere : kManieres) {
        EcrisFichier(fichier, ExtensionsJson("un@exemple.org", true));
        if (maniere != ChangementsFichier::EnPlaceAussitot) {
            ChangementsFichier::AttendsTic(Hote(fichier));
            const auto premiere = ListeExtensionsProfil::Donne(fichier);
            EXPECT_EQ(ListeExtensionsProfil::Donne(fichier), premiere) << "read once while unchanged";
        }
        ASSERT_EQ(ListeExtensionsProfil::Donne(fichier)->extensions.at(0).id, "un@exemple.org");
        ChangementsFichier::Change(Hote(fichier), ExtensionsJson("de@exemple.org", false, true), maniere);
        const auto relue = ListeExtensionsProfil::Donne(fichier);
        ASSERT_EQ(relue->extensions.size(), 1u) << ChangementsFichier::Nom(maniere);
        EXPECT_EQ(relue->extensions[0].id, "de@exemple.org") << ChangementsFichier::Nom(maniere);
        EXPECT_FALSE(relue->extensions[0].active.Vaut()) << ChangementsFichier::Nom(maniere);
        EXPECT_TRUE(relue->extensions[0].desactiveeParUtilisateur.Vaut()) << ChangementsFichier::Nom(maniere);
    }
}

TEST_F(TestsLecturesProfil, UneBarreChangeeAMemeTailleEstRelue) {
    const UniChemin fichier = UniChemin(kProfilsThunderbird) + UniChaine("a\\xulstore.json");
    const char* const bouton = "connecteur-thunderbird_brevalto_com-composeAction-toolbarbutton";
    const char* const autre = "autre-module_exemple_org-composeAction-toolbarbuttonxxxxxxxxxxx";
    ASSERT_EQ(strlen(bouton), strlen(autre));
    for (const ChangementsFichier::Maniere maniere : kManieres) {
        EcrisFichier(fichier, Barre(bouton));
        ChangementsFichier::AttendsTic(Hote(fichier));
        EXPECT_EQ(BarresCompositionProfil::Donne(fichier)->barresAvecBouton, 1);
        ChangementsFichier::Change(Hote(fichier), Barre(autre), maniere);
        EXPECT_EQ(BarresCompositionProfil::Donne(fichier)->barresAvecBouton, 0)
            << ChangementsFichier::Nom(maniere);
    }
}

// A fault found once is journaled at every walk, as when each walk parsed the file.
TEST_F(TestsLecturesProfil, UnDefautEstJournaliseAChaqueLecture) {
    InstalleThunderbird();
    InstalleAgent();
    AjouteProfil(kProfilsThunderbird, "a",
                 R"({"addons":[{"id":"connecteur-thunderbird@brevalto.com","active":"oui"}]})");
    const UniChemin fichier = UniChemin(kProfilsThunderbird) + UniChaine("a\\extensions.json");
    ChangementsFichier::AttendsTic(Hote(fichier));
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    const std::size_t debut = LignesJournal().size();
    EXPECT_EQ(integration.DonneEtatConnecteur(), Absent);
    const std::vector<QString> lignes = LignesJournal();
    const std::vector<QString> premiere(lignes.begin() + static_cast<long>(debut), lignes.end());
    const std::vector<QString> attendues = {
        "\tException inattendue lors de la lecture du fichier :" + fichier.DonneQString(),
        "\tÉchec : un fichier du profil est illisible : " + fichier.DonneQString()};
    EXPECT_EQ(premiere, attendues);
    EXPECT_EQ(integration.DonneEtatConnecteur(), Absent);
    const std::vector<QString> toutes = LignesJournal();
    EXPECT_EQ(std::vector<QString>(toutes.begin() + static_cast<long>(lignes.size()), toutes.end()),
              attendues);
}

} // namespace
