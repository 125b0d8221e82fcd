/*
 * Checks two Windows-side parts of the Mozilla integration: detecting a running client from open
 * top-level windows, and copying profile settings into a diagnostic folder. Bureau opens and
 * closes fake windows with a class name and an executable path. LignesVrai counts how often a
 * positive detection was journaled. Settings are expected to be copied only for the diagnostic
 * type that collects them, and only when the client is installed.
 */
#include "Bureau.h"
#include "DiagnosticCorvikInfos.h"
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"

#include <QFile>
#include <algorithm>

namespace {

const char* const kThunderbirdExe = "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe";
const char* const kFirefoxExe = "C:\\Program Files\\Mozilla Firefox\\firefox.exe";
const char* const kLigneVrai =
    "IntegrationMozillaWin::LogicielEstEnExecution - VRAI < Thunderbird.Multiversions.x86 >";

class TestsMozillaWin : public MachineMozillaDeTest {
protected:
    // Counts journal lines equal to kLigneVrai, the line logged for each check that finds
    // Thunderbird running.
    long LignesVrai() const {
        const std::vector<QString> lignes = LignesJournal();
        return std::count(lignes.begin(), lignes.end(), kLigneVrai);
    }
};

// Firefox, Thunderbird and Postbox share the window class: a client behind
// another one's window is still running.
TEST_F(TestsMozillaWin, ChaqueFenetreDeLaClasseCompte) {
    InstalleThunderbird();
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_FALSE(integration.LogicielEstEnExecution());
    const HWND firefox = Bureau::OuvreFenetre("MozillaWindowClass", kFirefoxExe);
    // A window of the shared class whose executable is not Thunderbird's does not count.
    EXPECT_FALSE(integration.LogicielEstEnExecution());
    EXPECT_EQ(LignesVrai(), 0);
    const HWND thunderbird = Bureau::OuvreFenetre("MozillaWindowClass", kThunderbirdExe);
    const HWND postbox =
        Bureau::OuvreFenetre("MozillaWindowClass", "C:\\Program Files\\Postbox\\postbox.exe");
    EXPECT_TRUE(integration.LogicielEstEnExecution()) << "Postbox is in front, Thunderbird behind it";
    Bureau::FermeFenetre(postbox);
    Bureau::FermeFenetre(firefox);
    EXPECT_TRUE(integration.LogicielEstEnExecution());
    // Two checks have found Thunderbird running so far, and each logged the line once.
    EXPECT_EQ(LignesVrai(), 2);
    Bureau::FermeFenetre(thunderbird);
    EXPECT_FALSE(integration.LogicielEstEnExecution());
    // A window with Thunderbird's executable but another class is ignored.
    Bureau::OuvreFenetre("AutreClasse", kThunderbirdExe);
    EXPECT_FALSE(integration.LogicielEstEnExecution());
}

TEST_F(TestsMozillaWin, LesReglagesDesProfilsSontCopiesPourLeDiagnostic) {
    InstalleThunderbird();
    AjouteProfil(kProfilsThunderbird, "a.default", ExtensionsJson(kIdThunderbird, true));
    AjouteProfil(kProfilsThunderbird, "b.default", QByteArray());
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    // A plain DiagnosticDeBase copies nothing. The qualified call runs the IntegrationMozillaWin
    // version directly.
    DiagnosticDeBase simple;
    simple.categories = 1;
    integration.IntegrationMozillaWin::DonneDiagnostic(simple);
    const UniChemin dossier(
        "C:\\Users\\Utilisateur\\AppData\\Local\\Temp\\Vireline\\CorvikInfos\\Thunderbird");
    EXPECT_FALSE(QFile::exists(Hote(dossier)));

    DiagnosticCorvikInfos corvik;
    corvik.categories = 1;
    integration.IntegrationMozillaWin::DonneDiagnostic(corvik);
    EXPECT_EQ(LisFichier(dossier + UniChaine("a.default\\extensions.json")),
              ExtensionsJson(kIdThunderbird, true));
    // b.default was added with empty settings and is expected not to be copied.
    EXPECT_FALSE(QFile::exists(Hote(dossier + UniChaine("b.default"))));
}

TEST_F(TestsMozillaWin, SansLeClientLesReglagesNeSontPasCopies) {
    AjouteProfil(kProfilsThunderbird, "a.default", ExtensionsJson(kIdThunderbird, true));
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    // Thunderbird is not installed here, so even the diagnostic type that copies settings leaves
    // the folder uncreated.
    ASSERT_FALSE(integration.LogicielEstPresent());
    DiagnosticCorvikInfos corvik;
    corvik.categories = 2;
    integration.IntegrationMozillaWin::DonneDiagnostic(corvik);
    EXPECT_FALSE(QFile::exists(
        Hote("C:\\Users\\Utilisateur\\AppData\\Local\\Temp\\Vireline\\CorvikInfos\\Thunderbird")));
}

} // namespace
