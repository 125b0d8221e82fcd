/*
 * Tests Machine, which maps Windows paths onto host paths under the test machine folder, with one
 * folder per upper-case drive letter. A lookup finds an existing name whatever its case, and keeps
 * the given case for a new name. Dot components cannot climb above the drive folder. Names with
 * characters that NTFS refuses, bad drive letters, and UNC or relative paths give no host path.
 * Symbolic links are followed only while they stay inside their own drive folder, and a refused
 * link is reported once on standard error.
 */
#include "ChangementsFichier.h"
#include "EntreesHostiles.h"
#include "Machine.h"
#include "MachineDeTest.h"

#include <QFileInfo>

namespace {

class TestsMachine : public MachineDeTest {};

TEST_F(TestsMachine, UnCheminTrouveLeFichierQuelleQueSoitSaCasse) {
    EcrisFichier("c:\\program files\\Mozilla Thunderbird\\thunderbird.exe", "MZ");
    // The file was written in lower case; a lookup in other cases finds it and returns the name as
    // stored on disk.
    const QString hote = Machine::CheminHote("C:\\Program Files\\Mozilla Thunderbird\\THUNDERBIRD.EXE");
    EXPECT_EQ(hote, Racine() + "/C/program files/Mozilla Thunderbird/thunderbird.exe");
    EXPECT_TRUE(QFileInfo(hote).isFile());
}

// A folder's names are searched again once an entry has come or gone, at once
// or after the clock has moved past the folder's last change.
TEST_F(TestsMachine, UneEntreeArriveeApresUneRechercheEstTrouvee) {
    // The test runs once after the folder's time has moved past its last change and once without
    // waiting, so a new entry must be found either way.
    for (const bool attend : {true, false}) {
        const UniChemin dossier(attend ? "C:\\Attente" : "C:\\Aussitot");
        EcrisFichier(dossier + UniChaine("autre.txt"), "x");
        if (attend)
            ChangementsFichier::AttendsTic(Racine() + "/C/" +
                                           dossier.DonneDernierComposantChemin().DonneQString());
        const QString absent = Machine::CheminHote((dossier + UniChaine("NOUVEAU.TXT")).DonneQString());
        // Before the file exists, the lookup keeps the case as given.
        EXPECT_TRUE(absent.endsWith("/NOUVEAU.TXT")) << "not there yet: the name as given";
        EcrisFichier(dossier + UniChaine("nouveau.txt"), "y");
        const QString trouve = Machine::CheminHote((dossier + UniChaine("NOUVEAU.TXT")).DonneQString());
        EXPECT_TRUE(trouve.endsWith("/nouveau.txt")) << (attend ? "after a tick" : "at once");
        EXPECT_TRUE(QFileInfo(trouve).isFile());
    }
}

TEST_F(TestsMachine, UnNomNouveauGardeLaCasseDonnee) {
    CreeDossier("C:\\Users");
    EXPECT_EQ(Machine::CheminHote("C:\\USERS\\Nouveau\\Fichier.TXT"),
              Racine() + "/C/Users/Nouveau/Fichier.TXT");
}

TEST_F(TestsMachine, LesCheminsRestentDansLeurLecteur) {
    struct Cas {
        const char* chemin;
        const char* attendu; // relative to the machine folder; nullptr: no host path
    };
    // Extra .. components stop at the drive folder instead of leaving it, so C:\a\..\..\..\x gives
    // C/x. Forward slashes, . components and doubled or trailing backslashes are normalised, and
    // the drive letter is upper-cased.
    const Cas cas[] = {
        {"C:\\a\\..\\..\\..\\x", "C/x"},
        {"C:\\..\\..\\etc\\passwd", "C/etc/passwd"},
        {"D:/a/./b", "D/a/b"},
        {"C:", "C"},
        {"c:\\a\\\\b\\", "C/a/b"},
        {"\\\\serveur\\partage\\x", nullptr},
        {"a\\b", nullptr},
        {"", nullptr},
        {"1:\\a", nullptr},
        {"C:\\a:flux", nullptr},
        {"C:\\a\\b?c", nullptr},
        // Every character that NTFS refuses in a name, and no drive beyond A to Z.
        {"C:\\a\\b*c", nullptr},
        {"C:\\a\\b\"c", nullptr},
        {"C:\\a\\<b", nullptr},
        {"C:\\a\\b>", nullptr},
        {"C:\\a\\b|c", nullptr},
        {"C:\\a\\b\tc", nullptr},
        {"É:\\a", nullptr},
    };
    for (const Cas& c : cas) {
        const QString attendu = c.attendu ? Racine() + "/" + c.attendu : QString();
        EXPECT_EQ(Machine::CheminHote(QString::fromUtf8(c.chemin)), attendu) << c.chemin;
    }
}

// A link leads where Windows would follow a junction only inside its own drive
// folder; anywhere else, or nowhere, it is refused.
TEST_F(TestsMachine, UnLienEstSuiviDansSonLecteurEtRefuseAuDela) {
    const Sentinelle dehors;
    CreeDossier("C:\\Cible\\Sous");
    CreeDossier("D:\\Autre");
    struct Cas {
        const char* nom;
        QString cible;
        const char* attendu; // where "C:\Liens\<nom>\Sous" leads, under the machine; nullptr: refused
    };
    // chaine leads to the relatif link, so a chain of links within the drive is followed. lecteur
    // leads to the drive folder itself, which is allowed. Links leading to the machine folder, to
    // another drive, outside, nowhere or to themselves are refused.
    const Cas cas[] = {
        {"absolu", Racine() + "/C/Cible", "C/Cible/Sous"},
        {"relatif", "../Cible", "C/Cible/Sous"},
        {"chaine", "relatif", "C/Cible/Sous"},
        {"lecteur", "..", "C/Sous"},
        {"dehors", dehors.Chemin(), nullptr},
        {"remonte", "../../..", nullptr},
        {"machine", Racine(), nullptr},
        {"autre-lecteur", Racine() + "/D/Autre", nullptr},
        {"nulle-part", Racine() + "/C/absent", nullptr},
        {"boucle", "boucle", nullptr},
    };
    for (const Cas& c : cas)
        EntreesHostiles::CreeLien(c.cible, Racine() + "/C/Liens/" + c.nom);
    for (const Cas& c : cas) {
        const QString lien = QStringLiteral("C:\\Liens\\") + c.nom;
        const QString hoteLien = Racine() + "/C/Liens/" + c.nom;
        EXPECT_EQ(Machine::CheminHote(lien + "\\Sous"), c.attendu ? Racine() + "/" + c.attendu : QString())
            << c.nom;
        // By default Resous follows the link. hote is the resolved target when the link is
        // accepted, or the link's own host path when it is refused.
        const Machine::Resolution suivi = Machine::Resous(lien);
        EXPECT_EQ(suivi.refuse, c.attendu == nullptr) << c.nom;
        EXPECT_EQ(suivi.hote, c.attendu ? QFileInfo(Racine() + "/" + c.attendu).absolutePath() : hoteLien)
            << c.nom;
        // With TelQuel the last component is not followed, so hote is the link itself and lien is
        // set, yet refuse still reports whether its target is allowed.
        const Machine::Resolution telQuel = Machine::Resous(lien, Machine::TelQuel);
        EXPECT_EQ(telQuel.hote, hoteLien) << c.nom;
        EXPECT_TRUE(telQuel.lien) << c.nom;
        EXPECT_EQ(telQuel.refuse, c.attendu == nullptr) << c.nom;
        // A path through the link to Sous resolves the link as a folder on the way, so lien is
        // false and hote is empty only when the link is refused.
        const Machine::Resolution dessous = Machine::Resous(lien + "\\Sous", Machine::TelQuel);
        EXPECT_EQ(dessous.hote.isEmpty(), c.attendu == nullptr) << c.nom;
        EXPECT_FALSE(dessous.lien) << c.nom;
    }
}

TEST_F(TestsMachine, UnLienRefuseEstNommeUneFoisSurLaSortieDErreur) {
    const Sentinelle dehors;
    const QString lien = Racine() + "/C/Profil/extensions";
    EntreesHostiles::CreeLien(dehors.Chemin(), lien);
    // Two lookups through the same refused link, in different cases, must produce a single
    // message.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Machine::CheminHote("C:\\Profil\\extensions\\paquet.xpi").isEmpty());
    EXPECT_TRUE(Machine::CheminHote("C:\\profil\\EXTENSIONS").isEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Machine : " + lien.toStdString() +
                                                          " : lien refusé, il mène hors du lecteur C: (" +
                                                          dehors.Chemin().toStdString() + ")\n");
}

TEST_F(TestsMachine, UnLecteurQuiNEstPasUnDossierEstRefuse) {
    const Sentinelle dehors;
    // Drive D is a link leading outside and drive E is a FIFO; neither may serve as a drive
    // folder.
    EntreesHostiles::CreeLien(dehors.Chemin(), Racine() + "/D");
    EntreesHostiles::CreeTube(Racine() + "/E");
    for (const char* chemin : {"D:\\garde.txt", "D:", "E:\\x"}) {
        const Machine::Resolution resolution = Machine::Resous(chemin);
        EXPECT_TRUE(resolution.hote.isEmpty()) << chemin;
        EXPECT_TRUE(resolution.refuse) << chemin;
    }
}

TEST_F(TestsMachine, SeulsLesNomsWindowsSontDesNomsDEntree) {
    for (const char* nom : {"x.default", "Zoé", "a b", ".DS_Store", "connecteur@brevalto.com.xpi"})
        EXPECT_TRUE(Machine::EstNomWindows(QString::fromUtf8(nom))) << nom;
    for (const char* nom :
         {"", "x\\..\\Cible", "a/b", "a:b", "q?", "e*", "g\"u", "l<t", "g>t", "p|q", "ta\tb", "nl\n"})
        EXPECT_FALSE(Machine::EstNomWindows(QString::fromUtf8(nom))) << nom;
}

TEST_F(TestsMachine, SansMachineAucunCheminNExiste) {
    // With an empty choice there is no machine folder, so neither a host path nor the agent folder
    // can be formed.
    Machine::Choisis(QString());
    EXPECT_TRUE(Machine::CheminHote("C:\\Windows").isEmpty());
    EXPECT_TRUE(Machine::DossierAgent().isEmpty());
}

} // namespace
