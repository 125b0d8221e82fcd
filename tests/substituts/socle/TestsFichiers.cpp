/*
 * Checks the file and folder routines against a test machine whose drive C lives in a host folder
 * under Racine(). Windows-style paths match without regard to case and cannot climb out of their
 * drive, and paths without a drive are refused. Links, FIFOs and sockets placed with
 * EntreesHostiles check that no operation follows a link out of its drive or waits on a special
 * file; a Sentinelle folder outside the machine is compared before and after to prove it was left
 * untouched. Other tests cover copying, deletion of read-only files, listing with filters, user
 * folders and text decoding.
 */
#include "EntreesHostiles.h"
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
    // FichierExiste answers true for folders as well, while PeutLire needs a readable file and
    // RepertoireExiste a folder; the path without a drive letter is not found.
    EXPECT_TRUE(RoutinesFichier::FichierExiste("c:\\PROGRAM FILES\\mozilla thunderbird\\THUNDERBIRD.EXE"));
    EXPECT_TRUE(RoutinesFichier::FichierExiste("C:\\Program Files\\Mozilla Thunderbird"));
    EXPECT_TRUE(RoutinesFichier::PeutLire("C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe"));
    EXPECT_FALSE(RoutinesFichier::PeutLire("C:\\Program Files\\Mozilla Thunderbird"));
    EXPECT_FALSE(RoutinesFichier::FichierExiste("C:\\Program Files\\absent.exe"));
    EXPECT_FALSE(RoutinesFichier::FichierExiste("Program Files\\Mozilla Thunderbird"));
    bool estDossier = false;
    // estDossier is an out parameter, set by each successful lookup to tell a folder from a file.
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
    // Three .. after a single folder would climb above C:, but the path stops at the drive root,
    // so the file lands at C:\x inside Racine()/C and nothing appears beside Racine().
    ASSERT_TRUE(RoutinesFichier::EcrisOctets("C:\\a\\..\\..\\..\\x", "dedans"));
    EXPECT_EQ(LisFichier("C:\\x"), QByteArray("dedans"));
    EXPECT_TRUE(QFileInfo(Racine() + "/C/x").isFile());
    EXPECT_FALSE(QFileInfo(QFileInfo(Racine()).absolutePath() + "/x").exists());
    // A UNC path and a path without a drive name no place on the machine, so both are refused.
    EXPECT_FALSE(ziv::CreeDossier("\\\\serveur\\partage", true));
    EXPECT_FALSE(RoutinesFichier::EcrisOctets("sans lecteur.txt", "x"));
}

TEST_F(TestsFichiers, CopieRemplaceLaCibleEtRefuseUneSourceAbsente) {
    EcrisFichier("C:\\source.xpi", "nouveau");
    EcrisFichier("C:\\Profil\\extensions\\cible.xpi", "ancien");
    // The copy overwrites an existing target and matches its path without regard to case; a
    // missing source fails and leaves the target's content as it was, and a folder as target is
    // refused.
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
    // Read-only target, folder target and drive-less target each give one distinct cause.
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
        // Only the lines added since avant are compared, so each case must add exactly one line of
        // the form Échec : écriture impossible : <target> (<cause>).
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
    // The path is given in other letter case than the one written.
    EXPECT_TRUE(RoutinesFichier::DetruisFichier("C:\\P\\A.XPI", 3));
    EXPECT_FALSE(RoutinesFichier::FichierExiste("C:\\p\\a.xpi"));
    // A file that never existed counts as deleted.
    EXPECT_TRUE(RoutinesFichier::DetruisFichier("C:\\p\\jamais-la.xpi"));
    // A read-only file resists a plain delete and goes only with DetruisMemeEnLectureSeule; a
    // folder is not removed by DetruisFichier.
    EXPECT_FALSE(RoutinesFichier::DetruisFichier("C:\\p\\lecture-seule.xpi", 3));
    EXPECT_TRUE(RoutinesFichier::FichierExiste("C:\\p\\lecture-seule.xpi"));
    // Copying a file onto itself is refused.
    EXPECT_FALSE(RoutinesFichier::CopieFichier("C:\\p\\lecture-seule.xpi", "C:\\p\\lecture-seule.xpi"));
    EXPECT_TRUE(RoutinesFichier::DetruisFichier("C:\\p\\lecture-seule.xpi",
                                                RoutinesFichier::DetruisMemeEnLectureSeule));
    EXPECT_FALSE(RoutinesFichier::DetruisFichier("C:\\p"));
}

TEST_F(TestsFichiers, DossiersCreesEtDetruits) {
    // With true the missing parents are created; with false a nested path whose parents are
    // missing fails while a single new level succeeds.
    EXPECT_TRUE(ziv::CreeDossier(
        "C:\\Users\\U\\AppData\\Roaming\\Thunderbird\\Profiles\\x.default\\extensions", true));
    EXPECT_TRUE(
        QFileInfo(Racine() + "/C/Users/U/AppData/Roaming/Thunderbird/Profiles/x.default/extensions").isDir());
    EXPECT_FALSE(ziv::CreeDossier("C:\\nouveau\\sous\\dossier", false));
    EXPECT_TRUE(ziv::CreeDossier("C:\\nouveau", false));

    EcrisFichier("C:\\Profil\\extensions\\connecteur@brevalto.com\\manifest.json", "{}");
    EcrisFichier("C:\\Profil\\extensions\\autre.xpi", "x");
    // With a second path that does not contain the folder, removal is refused; inside it, removal
    // ignores case and spares the sibling file, and a second call on the folder now gone still
    // succeeds. A file given as the folder is refused.
    EXPECT_FALSE(ziv::DetruisDossier("C:\\Profil\\extensions\\connecteur@brevalto.com", "C:\\Autre"));
    EXPECT_TRUE(
        ziv::DetruisDossier("C:\\profil\\extensions\\CONNECTEUR@brevalto.com", "C:\\Profil\\extensions"));
    EXPECT_FALSE(RoutinesFichier::FichierExiste("C:\\Profil\\extensions\\connecteur@brevalto.com"));
    EXPECT_TRUE(RoutinesFichier::FichierExiste("C:\\Profil\\extensions\\autre.xpi"));
    EXPECT_TRUE(
        ziv::DetruisDossier("C:\\Profil\\extensions\\connecteur@brevalto.com", "C:\\Profil\\extensions"));
    EXPECT_FALSE(ziv::DetruisDossier("C:\\Profil\\extensions\\autre.xpi", "C:\\Profil\\extensions"));
}

// Removing a connector's folder never reaches what a link in it, or the folder
// itself when it is a link, leads to.
TEST_F(TestsFichiers, DetruireUnDossierNeSuitAucunLien) {
    const Sentinelle dehors;
    // dehors's content is snapshotted so the final comparison proves nothing reached through a
    // link was removed.
    const auto avant = dehors.Contenu();
    EcrisFichier("C:\\Garde\\fichier.txt", "garde");
    const UniChemin extensions("C:\\Profil\\extensions");
    const QString deplie = Racine() + "/C/Profil/extensions/connecteur@brevalto.com";
    EcrisFichier(extensions + "connecteur@brevalto.com\\manifest.json", "{}");
    // Inside the connector folder: a link leading out of the machine, a deeper link to C:\Garde
    // and a FIFO; removal must take these entries themselves and leave what they lead to.
    EntreesHostiles::CreeLien(dehors.Chemin(), deplie + "/vers-dehors");
    EntreesHostiles::CreeLien(Racine() + "/C/Garde", deplie + "/sous/vers-garde");
    EntreesHostiles::CreeTube(deplie + "/sous/tube");
    EXPECT_TRUE(ziv::DetruisDossier(extensions + "connecteur@brevalto.com", extensions));
    EXPECT_EQ(EntreesHostiles::Decrit(deplie), "absent");

    // The folder itself a link: inside its drive, the link goes and its target
    // stays; out of it, nothing goes.
    EntreesHostiles::CreeLien(Racine() + "/C/Garde", deplie);
    EXPECT_TRUE(ziv::DetruisDossier(extensions + "connecteur@brevalto.com", extensions));
    EXPECT_EQ(EntreesHostiles::Decrit(deplie), "absent");
    EntreesHostiles::CreeLien(dehors.Chemin(), deplie);
    EXPECT_FALSE(ziv::DetruisDossier(extensions + "connecteur@brevalto.com", extensions));
    // The link out of the drive is still there and still points outside.
    EXPECT_EQ(EntreesHostiles::Decrit(deplie), "lien → " + dehors.Chemin().toUtf8());

    EXPECT_EQ(LisFichier("C:\\Garde\\fichier.txt"), QByteArray("garde"));
    EXPECT_EQ(dehors.Contenu(), avant);
}

// Through a link that leads out of its drive, nothing is read, written,
// created or removed; the link itself is an entry that exists.
TEST_F(TestsFichiers, UnLienHorsDuLecteurNeLaissePasserAucuneOperation) {
    const Sentinelle dehors;
    const auto avant = dehors.Contenu();
    EcrisFichier("C:\\source.xpi", "paquet");
    // C:\Profil\extensions becomes a link to a folder outside the machine and prefs.js a link to a
    // file there.
    EntreesHostiles::CreeLien(dehors.Chemin(), Racine() + "/C/Profil/extensions");
    EntreesHostiles::CreeLien(dehors.Chemin() + "/garde.txt", Racine() + "/C/Profil/prefs.js");
    const UniChemin extensions("C:\\Profil\\extensions");
    const UniChemin prefs("C:\\Profil\\prefs.js");

    bool estDossier = false;
    // FichierExiste and ziv::Fichier see the link entries, extensions even as a folder, but
    // RepertoireExiste refuses it and nothing behind it is found or listed.
    EXPECT_TRUE(RoutinesFichier::FichierExiste(extensions));
    EXPECT_TRUE(ziv::Fichier::FichierExiste(extensions, estDossier));
    EXPECT_TRUE(estDossier);
    EXPECT_TRUE(RoutinesFichier::FichierExiste(prefs));
    EXPECT_FALSE(RoutinesFichier::FichierExiste(extensions + "garde.txt"));
    EXPECT_FALSE(RoutinesRepertoire::RepertoireExiste(extensions));
    EXPECT_TRUE(RoutinesRepertoire::ListeTousLesFichiers(extensions).empty());
    QByteArray octets;
    EXPECT_FALSE(RoutinesFichier::LisOctets(prefs, octets));
    EXPECT_FALSE(RoutinesFichier::PeutLire(prefs));
    EXPECT_FALSE(RoutinesFichier::EcrisOctets(prefs, "remplacé"));
    EXPECT_FALSE(RoutinesFichier::CopieFichier("C:\\source.xpi", extensions + "paquet.xpi"));
    EXPECT_FALSE(RoutinesFichier::MetsLectureSeule(prefs, true));
    EXPECT_FALSE(ziv::CreeDossier(extensions + "nouveau", true));
    // Even DetruisMemeEnLectureSeule does not get through the link.
    EXPECT_FALSE(RoutinesFichier::DetruisFichier(prefs, RoutinesFichier::DetruisMemeEnLectureSeule));
    EXPECT_FALSE(RoutinesFichier::DetruisFichier(extensions + "garde.txt"));
    EXPECT_FALSE(ziv::DetruisDossier(extensions + "sous", extensions));
    ziv::Fichier f;
    try {
        f.OuvreEnLectureSeule(prefs);
        ADD_FAILURE() << "ouvert à travers le lien";
    } catch (const ziv::exceptions::OuvertureEchouee& e) {
        // The open's explanation names the refused link as the cause.
        EXPECT_EQ(e.Explication(), UniChaine("un lien du chemin est refusé : il mène hors de son lecteur ou "
                                             "nulle part"));
    }
    EXPECT_EQ(dehors.Contenu(), avant);
}

// A FIFO, a socket or a device where a file is expected fails at once, as a
// file that cannot be opened.
TEST_F(TestsFichiers, UnFichierSpecialEstRefuseSansAttendre) {
    // A FIFO and a socket sit where profile files would be expected.
    EntreesHostiles::CreeTube(Racine() + "/C/Profil/extensions.json");
    EntreesHostiles::CreeSocket(Racine() + "/C/Profil/xulstore.json");
    struct Cas {
        const char* chemin;
        const char* explication;
    };
    const Cas cas[] = {
        {"C:\\Profil\\extensions.json", "c’est un tube nommé, pas un fichier ordinaire"},
        {"C:\\Profil\\xulstore.json", "c’est un socket, pas un fichier ordinaire"},
    };
    for (const Cas& c : cas) {
        QByteArray octets;
        // They exist as entries, but reads, writes, copies and opens all fail, and the open's
        // explanation names the kind of entry; deletion does work on them.
        EXPECT_TRUE(RoutinesFichier::FichierExiste(c.chemin)) << c.chemin;
        EXPECT_FALSE(RoutinesFichier::PeutLire(c.chemin)) << c.chemin;
        EXPECT_FALSE(RoutinesFichier::LisOctets(c.chemin, octets)) << c.chemin;
        EXPECT_FALSE(RoutinesFichier::EcrisOctets(c.chemin, "{}")) << c.chemin;
        EXPECT_FALSE(RoutinesFichier::CopieFichier(c.chemin, "C:\\copie.json")) << c.chemin;
        ziv::Fichier f;
        try {
            f.OuvreEnLectureSeule(c.chemin);
            ADD_FAILURE() << "ouvert : " << c.chemin;
        } catch (const ziv::exceptions::OuvertureEchouee& e) {
            EXPECT_EQ(e.Explication(), UniChaine(c.explication)) << c.chemin;
        }
        EXPECT_EQ(EntreesHostiles::Decrit(Hote(c.chemin)), "fichier spécial") << c.chemin;
        EXPECT_TRUE(RoutinesFichier::DetruisFichier(c.chemin)) << c.chemin;
        EXPECT_FALSE(RoutinesFichier::FichierExiste(c.chemin)) << c.chemin;
    }
    // The refused copies must not have left a partial C:\copie.json.
    EXPECT_FALSE(RoutinesFichier::FichierExiste("C:\\copie.json"));
}

// A host name that Windows could not give is no entry: a profile named
// "x\..\..\Cible" must not lead the module to C:\Cible.
TEST_F(TestsFichiers, UnNomQuiNEstPasWindowsNEstPasListe) {
    // Each name holds a character Windows forbids in a file name, though the host accepts it.
    for (const char* nom : {"x\\..\\..\\..\\Cible", "a:b", "q?", "e*", "g\"u", "l<t", "g>t", "p|q", "ta\tb"})
        ASSERT_TRUE(QDir().mkpath(Racine() + "/C/Profiles/" + QString::fromUtf8(nom))) << nom;
    EcrisFichier("C:\\Profiles\\bon.default\\extensions.json", "{}");
    const std::vector<UniChaine> attendu = {"bon.default"};
    // Only bon.default is listed; the folders with forbidden names are left out.
    EXPECT_EQ(RoutinesRepertoire::ListeTousLesFichiers("C:\\Profiles"), attendu);
    const std::vector<UniChaine> recursif = {"bon.default", "bon.default\\extensions.json"};
    // With the extra arguments true, true the listing also descends and gives paths relative to
    // C:\Profiles joined by backslashes, still skipping the forbidden names.
    EXPECT_EQ(RoutinesRepertoire::ListeTousLesFichiers("C:\\Profiles", true, true), recursif);
}

TEST_F(TestsFichiers, ListeDesEntreesDUnDossier) {
    EcrisFichier("C:\\Profiles\\b.default\\extensions.json", "{}");
    EcrisFichier("C:\\Profiles\\A.default\\prefs.js", "");
    EcrisFichier("C:\\Profiles\\.DS_Store", "");
    EcrisFichier("C:\\Profiles\\profiles.ini", "");
    // Entries come back in this order, the dot file included.
    const std::vector<UniChaine> attendu = {".DS_Store", "A.default", "b.default", "profiles.ini"};
    EXPECT_EQ(RoutinesRepertoire::ListeTousLesFichiers("c:\\profiles", true, false, false, "*", false),
              attendu);
    const std::vector<UniChaine> ini = {"profiles.ini"};
    // The pattern *.INI matches profiles.ini despite the case difference.
    EXPECT_EQ(RoutinesRepertoire::ListeTousLesFichiers("C:\\Profiles", true, false, false, "*.INI", false),
              ini);
    const std::vector<UniChaine> dossiers = {"A.default", "b.default"};
    // The last argument set to true keeps folders only; false gives folders and files.
    EXPECT_EQ(RoutinesRepertoire::ListeTousLesFichiers("C:\\Profiles", true, false, false, "*", true),
              dossiers);
    const std::vector<UniChaine> complets = {"C:\\Profiles\\A.default\\prefs.js",
                                             "C:\\Profiles\\b.default\\extensions.json"};
    // With false, true, true and *.js* it returns the full paths of the matching files inside the
    // subfolders.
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
    // The roaming folder follows the user named in machine.ini at the machine root, Utilisateur by
    // default, and changes on the next call once the file is written.
    EXPECT_EQ(RoutinesRepertoire::DonneDossierDonneesApplicationUtilisateurItinerant(),
              UniChaine("C:\\Users\\Zoé\\AppData\\Roaming"));
    UniChaine avecBarre("C:\\Program Files\\Mozilla Thunderbird\\");
    EXPECT_EQ(RoutinesRepertoire::EnleveBackslashFinRepertoire(avecBarre),
              UniChaine("C:\\Program Files\\Mozilla Thunderbird"));
    // The second identical call must give the same answer, whatever the first call did to
    // avecBarre.
    EXPECT_EQ(RoutinesRepertoire::EnleveBackslashFinRepertoire(avecBarre),
              UniChaine("C:\\Program Files\\Mozilla Thunderbird"));
}

TEST_F(TestsFichiers, LectureDuTexteEntierSelonSonCodage) {
    struct Cas {
        const char* nom;
        QByteArray octets;
        const char* texte;
    };
    // Text is decoded by its byte-order mark, which is stripped for UTF-8, UTF-16LE and UTF-16BE;
    // bytes that are not valid UTF-8 still give the accented text expected, and an empty file
    // gives an empty text.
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
        // The path is opened in capitals to show the lookup ignores case here too.
        f.OuvreEnLectureSeule("C:\\TEXTE.JSON");
        EXPECT_EQ(f.DonneToutLeTexte(), UniChaine(c.texte)) << c.nom;
    }
}

TEST_F(TestsFichiers, UneOuvertureEchoueeDitQuelFichier) {
    CreeDossier("C:\\Profil");
    // A missing file, a folder and a relative path are each checked.
    for (const char* chemin : {"C:\\Profil\\extensions.json", "C:\\Profil", "Profil\\relatif.json"}) {
        ziv::Fichier f;
        try {
            f.OuvreEnLectureSeule(chemin);
            ADD_FAILURE() << "ouvert : " << chemin;
        } catch (const ziv::exceptions::OuvertureEchouee& e) {
            // Message repeats the path as given, Explication holds the cause, and what() carries
            // the path as well for handlers that catch std::exception.
            EXPECT_EQ(e.Message(), UniChaine("Impossible d’ouvrir le fichier : ") + chemin);
            EXPECT_FALSE(e.Explication().EstVide()) << chemin;
            EXPECT_NE(std::string(e.what()).find(UniChaine(chemin).PreteCString()), std::string::npos);
        }
    }
}

} // namespace
