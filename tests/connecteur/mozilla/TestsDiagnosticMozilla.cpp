/*
 * Checks the Mozilla-specific lines of a diagnostic. After the common registry header and a framed
 * title, each Thunderbird profile lists the entries of its extensions folder with their versions,
 * then the state of each add-on in its extensions.json. These lines appear only for a
 * DiagnosticCorvikInfos with categories 2, and the connector's version file is copied into the
 * diagnostic's temporary folder. A settings file that cannot be read ends that profile's state
 * lines and is logged, while the next profile is still reported.
 */
#include "DiagnosticCorvikInfos.h"
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"

#include <QFile>

namespace {

const char* const kSeparateur = "--------------------------------------------------------\n";
// The common part's registry header comes first in a detailed report.
const char* const kEnteteRegistre =
    "\n----------------Informations dans le registre de Vireline -----------------";

class TestsDiagnosticMozilla : public MachineMozillaDeTest {
protected:
    // Calls IntegrationMozilla's DonneDiagnostic by its qualified name, which bypasses any
    // override in IntegrationThunderbirdWin, and keeps only the text of each line.
    std::vector<UniChaine> Lignes(DiagnosticDeBase&& diagnostic) {
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        integration.IntegrationMozilla::DonneDiagnostic(diagnostic);
        std::vector<UniChaine> textes;
        for (const LigneDiagnostic& ligne : diagnostic.lignes)
            textes.push_back(ligne.texte);
        return textes;
    }
    // The tests treat 2 as a detailed report and 1 as a case that gets no Mozilla lines.
    static DiagnosticCorvikInfos Corvik(std::uint32_t categories) {
        DiagnosticCorvikInfos diagnostic;
        diagnostic.categories = categories;
        return diagnostic;
    }
};

TEST_F(TestsDiagnosticMozilla, EntreesEtEtatsDesExtensionsParProfil) {
    const UniChemin profil = AjouteProfil(
        kProfilsThunderbird, "a.default",
        R"({"addons":[{"id":"un@x.org","userDisabled":true,"active":true},{"id":"deux@x.org","userDisabled":0,"active":1},)"
        R"({"id":"trois@x.org","userDisabled":false,"active":false},{"version":"sans id"},{"id":"quatre@x.org"}]})");
    const UniChemin extensions = profil + UniChaine("extensions");
    // .DS_Store is left out of the listing, while an archive that cannot be read is still listed,
    // with an empty version.
    EcrisFichier(extensions + UniChaine(".DS_Store"), "");
    EcrisFichier(extensions + UniChaine("connecteur-thunderbird@brevalto.com.xpi"),
                 Paquet(kIdThunderbird, "3.2.0"));
    EcrisFichier(extensions + UniChaine("autre@x.org.xpi"), Paquet("autre@x.org", "1.5"));
    EcrisFichier(extensions + UniChaine("abime.xpi"), "pas une archive");
    // A folder other than the connector's is listed with an empty version, even though it holds a
    // manifest.json.
    EcrisFichier(extensions + UniChaine("deplie@x.org\\manifest.json"), R"({"version":"9.9"})");
    EcrisFichier(extensions + UniChaine("connecteur-thunderbird@brevalto.com\\install.rdf"), Rdf("2.0"));
    const std::vector<UniChaine> attendu = {
        kEnteteRegistre,
        kSeparateur,
        "Diagnostic spécifique aux logiciels Mozilla\n",
        kSeparateur,
        "Diagnostic du profile : a.default\n",
        "\tInformations du dossier des extensions\n",
        "\t\t- id : abime.xpi, version : \n",
        "\t\t- id : autre@x.org.xpi, version : 1.5\n",
        "\t\t- id : connecteur-thunderbird@brevalto.com, version : 2.0\n",
        "\t\t- id : connecteur-thunderbird@brevalto.com.xpi, version : 3.2.0\n",
        "\t\t- id : deplie@x.org, version : \n",
        "\tInformations du fichier de réglages des extensions\n",
        "\t\tL’extension un@x.org est désactivée par l’utilisateur.\n",
        "\t\tL’extension deux@x.org est activée.\n",
        "\t\tL’extension trois@x.org est désactivée.\n",
        "\t\tL’extension quatre@x.org est désactivée.\n",
    };
    EXPECT_EQ(Lignes(Corvik(2)), attendu);
    // The connector's version file is kept with the diagnostic's files.
    EXPECT_EQ(LisFichier("C:\\Users\\Utilisateur\\AppData\\Local\\Temp\\Vireline\\CorvikInfos\\Thunderbird\\"
                         "Thunderbird\\a.default\\connecteur-thunderbird@brevalto.com\\install.rdf"),
              Rdf("2.0"));
}

// Unpacked, the connector's manifest.json is read, and kept, before its install.rdf.
TEST_F(TestsDiagnosticMozilla, LeManifesteDuConnecteurDeplieEstLuAvantSonRdf) {
    const UniChemin deplie = AjouteProfil(kProfilsThunderbird, "a.default", ExtensionsJson("x@y.z", true)) +
                             UniChaine("extensions\\connecteur-thunderbird@brevalto.com");
    EcrisFichier(deplie + UniChaine("manifest.json"), R"({"version":"3.1"})");
    EcrisFichier(deplie + UniChaine("install.rdf"), Rdf("2.0"));
    // The 3.1 from manifest.json is shown instead of the 2.0 in install.rdf.
    const std::vector<UniChaine> lignes = Lignes(Corvik(2));
    EXPECT_NE(std::find(lignes.begin(), lignes.end(),
                        UniChaine("\t\t- id : connecteur-thunderbird@brevalto.com, version : 3.1\n")),
              lignes.end());
    const UniChemin copies(
        "C:\\Users\\Utilisateur\\AppData\\Local\\Temp\\Vireline\\CorvikInfos\\Thunderbird\\"
        "Thunderbird\\a.default\\connecteur-thunderbird@brevalto.com");
    EXPECT_EQ(LisFichier(copies + UniChaine("manifest.json")), R"({"version":"3.1"})");
    // Once manifest.json has been read, only it is copied and install.rdf is not.
    EXPECT_FALSE(QFile::exists(Hote(copies + UniChaine("install.rdf"))));
}

TEST_F(TestsDiagnosticMozilla, EnTetesSeulsSansProfilEtRienPourUnAutreObjet) {
    const std::vector<UniChaine> entetes = {kEnteteRegistre, kSeparateur,
                                            "Diagnostic spécifique aux logiciels Mozilla\n", kSeparateur};
    // With no profile, only the four header lines remain.
    EXPECT_EQ(Lignes(Corvik(2)), entetes);
    EXPECT_TRUE(Lignes(Corvik(1)).empty()) << "the lines are for a detailed report";
    DiagnosticDeBase base;
    base.categories = 2;
    // A plain DiagnosticDeBase gets no Mozilla line, even with categories 2.
    const std::vector<UniChaine> lignes = Lignes(std::move(base));
    EXPECT_TRUE(
        std::none_of(lignes.begin(), lignes.end(), [](const UniChaine& l) { return l.Contient("Mozilla"); }));
}

TEST_F(TestsDiagnosticMozilla, UnReglageIllisibleArreteLeProfilSeulement) {
    AjouteProfil(kProfilsThunderbird, "a.default",
                 R"({"addons":[{"id":"un@x.org","active":true},{"id":"deux@x.org","active":"oui"}]})");
    AjouteProfil(kProfilsThunderbird, "b.default", ExtensionsJson("trois@x.org", true));
    const std::vector<UniChaine> attendu = {
        kEnteteRegistre,
        kSeparateur,
        "Diagnostic spécifique aux logiciels Mozilla\n",
        kSeparateur,
        "Diagnostic du profile : a.default\n",
        "\tInformations du dossier des extensions\n",
        "\tInformations du fichier de réglages des extensions\n",
        "\t\tL’extension un@x.org est activée.\n",
        "Diagnostic du profile : b.default\n",
        "\tInformations du dossier des extensions\n",
        "\tInformations du fichier de réglages des extensions\n",
        "\t\tL’extension trois@x.org est activée.\n",
    };
    EXPECT_EQ(Lignes(Corvik(2)), attendu);
    const std::vector<QString> journal = LignesJournal();
    // The failure is logged with the full path of the profile's extensions.json.
    EXPECT_NE(std::find(journal.begin(), journal.end(),
                        "\tException inattendue lors de la lecture du fichier :" +
                            UniChaine(kProfilsThunderbird).DonneQString() + "\\a.default\\extensions.json"),
              journal.end());
}

} // namespace
