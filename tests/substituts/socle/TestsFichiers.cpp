#include "MachineDeTest.h"
#include "RoutinesFichier.h"
#include "RoutinesRepertoire.h"
#include "ZivDossiers.h"
#include "ZivFichier.h"

#include <QDir>
#include <QFileInfo>

namespace {

class TestsFichiers : public MachineDeTest {};

TEST_F(TestsFichiers, ExistenceEtLectureIgnorentLaCasse) {
    EcrisFichier("C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe", "MZ");
    EXPECT_TRUE(RoutinesFichier::FichierExiste("c:\\PROGRAM FILES\\mozilla thunderbird\\THUNDERBIRD.EXE"));
    EXPECT_TRUE(RoutinesFichier::FichierExiste("C:\\Program Files\\Mozilla Thunderbird"));
    EXPECT_TRUE(RoutinesFichier::PeutLire("C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe"));
    EXPECT_FALSE(RoutinesFichier::PeutLire("C:\\Program Files\\Mozilla Thunderbird"));
    EXPECT_FALSE(RoutinesFichier::FichierExiste("C:\\Program Files\\absent.exe"));
    EXPECT_FALSE(RoutinesFichier::FichierExiste("Program Files\\Mozilla Thunderbird"));
    bool estDossier = false;
    EXPECT_TRUE(ziv::Fichier::FichierExiste("C:\\program files", estDossier));
    EXPECT_TRUE(estDossier);
    EXPECT_TRUE(
        ziv::Fichier::FichierExiste("C:\\program files\\mozilla thunderbird\\thunderbird.exe", estDossier));
    EXPECT_FALSE(estDossier);
    EXPECT_FALSE(ziv::Fichier::FichierExiste("C:\\nulle part", estDossier));
    EXPECT_TRUE(RoutinesRepertoire::RepertoireExiste("C:\\PROGRAM FILES"));
    EXPECT_FALSE(
        RoutinesRepertoire::RepertoireExiste("C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe"));
}

TEST_F(TestsFichiers, UnCheminQuiVeutSortirDuLecteurResteDedans) {
    ASSERT_TRUE(RoutinesFichier::EcrisOctets("C:\\a\\..\\..\\..\\x", "dedans"));
    EXPECT_EQ(LisFichier("C:\\x"), QByteArray("dedans"));
    EXPECT_TRUE(QFileInfo(Racine() + "/C/x").isFile());
    EXPECT_FALSE(QFileInfo(QFileInfo(Racine()).absolutePath() + "/x").exists());
    EXPECT_FALSE(ziv::CreeDossier("\\\\serveur\\partage", true));
    EXPECT_FALSE(RoutinesFichier::EcrisOctets("sans lecteur.txt", "x"));
}

TEST_F(TestsFichiers, CopieRemplaceLaCibleEtRefuseUneSourceAbsente) {
    EcrisFichier("C:\\source.xpi", "nouveau");
    EcrisFichier("C:\\Profil\\extensions\\cible.xpi", "ancien");
    EXPECT_TRUE(RoutinesFichier::CopieFichier("C:\\source.xpi", "C:\\profil\\EXTENSIONS\\cible.xpi"));
    EXPECT_EQ(LisFichier("C:\\Profil\\extensions\\cible.xpi"), QByteArray("nouveau"));
    EXPECT_FALSE(RoutinesFichier::CopieFichier("C:\\absent.xpi", "C:\\Profil\\extensions\\cible.xpi"));
    EXPECT_EQ(LisFichier("C:\\Profil\\extensions\\cible.xpi"), QByteArray("nouveau"));
    EXPECT_FALSE(RoutinesFichier::CopieFichier("C:\\source.xpi", "C:\\Profil"));
}

// The agent shows the journal's failure lines to the user: each refused copy says why.
TEST_F(TestsFichiers, UneCopieRefuseeDitPourquoiEtNeChangeRien) {
    struct Cas {
        const char* cible;
        const char* cause;
    };
    const Cas cas[] = {
        {"C:\\Profil\\protege.xpi", "le fichier est en lecture seule"},
        {"C:\\Profil\\dossier.xpi", "c’est un dossier"},
        {"Profil\\sans-lecteur.xpi", "ce chemin ne désigne aucun fichier de la machine"},
    };
    EcrisFichier("C:\\source.xpi", "nouveau");
    EcrisFichier("C:\\Profil\\protege.xpi", "ancien");
    ASSERT_TRUE(RoutinesFichier::MetsLectureSeule("C:\\Profil\\protege.xpi", true));
    CreeDossier("C:\\Profil\\dossier.xpi");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cible);
        const size_t avant = LignesJournal().size();
        EXPECT_FALSE(RoutinesFichier::CopieFichier("C:\\source.xpi", c.cible));
        const std::vector<QString> lignes = LignesJournal();
        EXPECT_EQ(std::vector<QString>(lignes.begin() + static_cast<long>(avant), lignes.end()),
                  std::vector<QString>{QStringLiteral("Échec : écriture impossible : %1 (%2)")
                                           .arg(QString::fromUtf8(c.cible), QString::fromUtf8(c.cause))});
    }
    EXPECT_EQ(LisFichier("C:\\Profil\\protege.xpi"), QByteArray("ancien"));
    EXPECT_TRUE(QFileInfo(Hote("C:\\Profil\\dossier.xpi")).isDir());
}

TEST_F(TestsFichiers, DestructionDeFichiers) {
    EcrisFichier("C:\\p\\a.xpi", "a");
    EcrisFichier("C:\\p\\lecture-seule.xpi", "b");
    ASSERT_TRUE(RoutinesFichier::MetsLectureSeule("C:\\p\\lecture-seule.xpi", true));
    EXPECT_TRUE(RoutinesFichier::DetruisFichier("C:\\P\\A.XPI", 3));
    EXPECT_FALSE(RoutinesFichier::FichierExiste("C:\\p\\a.xpi"));
    EXPECT_TRUE(RoutinesFichier::DetruisFichier("C:\\p\\jamais-la.xpi"));
    EXPECT_FALSE(RoutinesFichier::DetruisFichier("C:\\p\\lecture-seule.xpi", 3));
    EXPECT_TRUE(RoutinesFichier::FichierExiste("C:\\p\\lecture-seule.xpi"));
    EXPECT_FALSE(RoutinesFichier::CopieFichier("C:\\p\\lecture-seule.xpi", "C:\\p\\lecture-seule.xpi"));
    EXPECT_TRUE(RoutinesFichier::DetruisFichier("C:\\p\\lecture-seule.xpi",
                                                RoutinesFichier::DetruisMemeEnLectureSeule));
    EXPECT_FALSE(RoutinesFichier::DetruisFichier("C:\\p"));
}

TEST_F(TestsFichiers, DossiersCreesEtDetruits) {
    EXPECT_TRUE(ziv::CreeDossier(
        "C:\\Users\\U\\AppData\\Roaming\\Thunderbird\\Profiles\\x.default\\extensions", true));
    EXPECT_TRUE(
        QFileInfo(Racine() + "/C/Users/U/AppData/Roaming/Thunderbird/Profiles/x.default/extensions").isDir());
    EXPECT_FALSE(ziv::CreeDossier("C:\\nouveau\\sous\\dossier", false));
    EXPECT_TRUE(ziv::CreeDossier("C:\\nouveau", false));

    EcrisFichier("C:\\Profil\\extensions\\connecteur@brevalto.com\\manifest.json", "{}");
    EcrisFichier("C:\\Profil\\extensions\\autre.xpi", "x");
    EXPECT_FALSE(ziv::DetruisDossier("C:\\Profil\\extensions\\connecteur@brevalto.com", "C:\\Autre"));
    EXPECT_TRUE(
        ziv::DetruisDossier("C:\\profil\\extensions\\CONNECTEUR@brevalto.com", "C:\\Profil\\extensions"));
    EXPECT_FALSE(RoutinesFichier::FichierExiste("C:\\Profil\\extensions\\connecteur@brevalto.com"));
    EXPECT_TRUE(RoutinesFichier::FichierExiste("C:\\Profil\\extensions\\autre.xpi"));
    EXPECT_TRUE(
        ziv::DetruisDossier("C:\\Profil\\extensions\\connecteur@brevalto.com", "C:\\Profil\\extensions"));
    EXPECT_FALSE(ziv::DetruisDossier("C:\\Profil\\extensions\\autre.xpi", "C:\\Profil\\extensions"));
}

TEST_F(TestsFichiers, ListeDesEntreesDUnDossier) {
    EcrisFichier("C:\\Profiles\\b.default\\extensions.json", "{}");
    EcrisFichier("C:\\Profiles\\A.default\\prefs.js", "");
    EcrisFichier("C:\\Profiles\\.DS_Store", "");
    EcrisFichier("C:\\Profiles\\profiles.ini", "");
    const std::vector<UniChaine> attendu = {".DS_Store", "A.default", "b.default", "profiles.ini"};
    EXPECT_EQ(RoutinesRepertoire::ListeTousLesFichiers("c:\\profiles", true, false, false, "*", false),
              attendu);
    const std::vector<UniChaine> ini = {"profiles.ini"};
    EXPECT_EQ(RoutinesRepertoire::ListeTousLesFichiers("C:\\Profiles", true, false, false, "*.INI", false),
              ini);
    const std::vector<UniChaine> dossiers = {"A.default", "b.default"};
    EXPECT_EQ(RoutinesRepertoire::ListeTousLesFichiers("C:\\Profiles", true, false, false, "*", true),
              dossiers);
    const std::vector<UniChaine> complets = {"C:\\Profiles\\A.default\\prefs.js",
                                             "C:\\Profiles\\b.default\\extensions.json"};
    EXPECT_EQ(RoutinesRepertoire::ListeTousLesFichiers("C:\\Profiles", false, true, true, "*.js*", false),
              complets);
    EXPECT_TRUE(RoutinesRepertoire::ListeTousLesFichiers("C:\\Absent").empty());
}

TEST_F(TestsFichiers, DossiersDeLUtilisateur) {
    EXPECT_EQ(RoutinesRepertoire::DonneDossierDonneesApplicationUtilisateurItinerant(),
              UniChaine("C:\\Users\\Utilisateur\\AppData\\Roaming"));
    QFile ini(Racine() + "/machine.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[machine]\nutilisateur=Zoé\n");
    ini.close();
    EXPECT_EQ(RoutinesRepertoire::DonneDossierDonneesApplicationUtilisateurItinerant(),
              UniChaine("C:\\Users\\Zoé\\AppData\\Roaming"));
    UniChaine avecBarre("C:\\Program Files\\Mozilla Thunderbird\\");
    EXPECT_EQ(RoutinesRepertoire::EnleveBackslashFinRepertoire(avecBarre),
              UniChaine("C:\\Program Files\\Mozilla Thunderbird"));
    EXPECT_EQ(RoutinesRepertoire::EnleveBackslashFinRepertoire(avecBarre),
              UniChaine("C:\\Program Files\\Mozilla Thunderbird"));
}

TEST_F(TestsFichiers, LectureDuTexteEntierSelonSonCodage) {
    struct Cas {
        const char* nom;
        QByteArray octets;
        const char* texte;
    };
    const Cas cas[] = {
        {"utf8", "{\"nom\": \"Zoé\"}", "{\"nom\": \"Zoé\"}"},
        {"utf8 avec bom", "\xEF\xBB\xBF{}", "{}"},
        {"utf16le avec bom", QByteArray("\xFF\xFE{\0}\0", 6), "{}"},
        {"utf16be avec bom", QByteArray("\xFE\xFF\0{\0}", 6), "{}"},
        {"pas utf8", "caf\xE9 cr\xE8me", "café crème"},
        {"vide", "", ""},
    };
    for (const Cas& c : cas) {
        EcrisFichier("C:\\texte.json", c.octets);
        ziv::Fichier f;
        f.OuvreEnLectureSeule("C:\\TEXTE.JSON");
        EXPECT_EQ(f.DonneToutLeTexte(), UniChaine(c.texte)) << c.nom;
    }
}

TEST_F(TestsFichiers, UneOuvertureEchoueeDitQuelFichier) {
    CreeDossier("C:\\Profil");
    for (const char* chemin : {"C:\\Profil\\extensions.json", "C:\\Profil", "Profil\\relatif.json"}) {
        ziv::Fichier f;
        try {
            f.OuvreEnLectureSeule(chemin);
            ADD_FAILURE() << "ouvert : " << chemin;
        } catch (const ziv::exceptions::OuvertureEchouee& e) {
            EXPECT_EQ(e.Message(), UniChaine("Impossible d’ouvrir le fichier : ") + chemin);
            EXPECT_FALSE(e.Explication().EstVide()) << chemin;
            EXPECT_NE(std::string(e.what()).find(UniChaine(chemin).PreteCString()), std::string::npos);
        }
    }
}

} // namespace
