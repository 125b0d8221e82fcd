// Damaged machines: a run never says "done" while work is left, never loses the
// user's working copies, and shows why a step did not finish.
#include "AgentDeTest.h"

#include <QDir>
#include <functional>

namespace {

// Path of the agent's own package in Windows form. Two cases overwrite the file at this path, and
// the expected "illisible" cause quotes it character for character, so a change here must also
// change paquetIllisible.
const char* const kPaquetAgent =
    "C:\\Program Files\\Vireline\\Zarozezs\\Thunderbird\\Brevalto.Thunderbird.78+.xpi";
// Value written under both host registration keys by ConnecteurAjoute, as a completed add leaves
// them; the removal cases expect both keys to be empty again afterwards.
const char* const kManifeste =
    "C:\\Program Files\\Vireline\\Zarozezs\\Firefox\\Bin\\com.brevalto.vireline.64.json";

// Fixture for the damage cases: every machine starts from the base fixture with the profiles
// prepared, and each case then damages it before one agent run.
class TestsMachineAbimee : public AgentDeTest {
protected:
    // The base SetUp must run first, since PrepareThunderbird writes into the machine it creates.
    // The test loop calls TearDown then SetUp itself, so every case gets this same fresh start.
    void SetUp() override {
        AgentDeTest::SetUp();
        PrepareThunderbird();
    }

    // Builds a profile's working-copy path: profiles folder, profile name, "extensions", then
    // kIdThunderbird with ".xpi". The cases use it both to plant copies and to check them, so the
    // two always name the same file.
    UniChemin Copie(const char* profil) const {
        return UniChemin(kProfilsThunderbird) + UniChaine(profil) + UniChaine("extensions") +
               UniChaine(QString(kIdThunderbird) + ".xpi");
    }

    // What a completed add leaves: a working copy in each profile, the add-on
    // active with its button, and both registrations.
    void ConnecteurAjoute() const {
        // Both profiles receive identical bytes, a package with version "3.2.0". copieEnPlace is
        // built from the same call, so equality later means "untouched".
        for (const char* profil : {kProfilUn, kProfilDeux})
            EcrisFichier(Copie(profil), Paquet(kIdThunderbird, "3.2.0"));
        // Both registrations below are set as well, so the state matches a run that finished every
        // step.
        ActiveConnecteurDansProfils(true);
        MetsRegistre(kCleHoteMachine, ".", kManifeste);
        MetsRegistre(kCleHoteUtilisateur, ".", kManifeste);
    }
};

// Each case damages a fresh machine, runs one agent command, then checks the exit code, that the
// expected lines occur in the given order, that "déjà" never appears, and what the files and
// registry hold.
TEST_F(TestsMachineAbimee, ChaqueDommageEstDitEtRienNEstPerdu) {
    struct Cas {
        const char* nom;
        std::function<void()> abime;
        QStringList commande;
        int code;
        QStringList sortie;                 // in the agent's output, in this order; {machine} is Racine()
        std::function<void()> verifieApres; // the files and registry afterwards
    };
    // Built with the same arguments as ConnecteurAjoute, so a byte-for-byte match shows the run
    // neither rewrote nor removed a working copy.
    const QByteArray copieEnPlace = Paquet(kIdThunderbird, "3.2.0");
    const auto copiesIntactes = [&] {
        EXPECT_EQ(LisFichier(Copie(kProfilUn)), copieEnPlace);
        EXPECT_EQ(LisFichier(Copie(kProfilDeux)), copieEnPlace);
    };
    // The cause line shared by the text and truncated package cases. Both must stop at step 4 with
    // this message.
    const QString paquetIllisible =
        "  Cause : le paquet du connecteur est illisible : " + QString(kPaquetAgent) + "\n";
    const Cas cas[] = {
        {"paquet remplacé par du texte",
         [&] {
             ConnecteurAjoute();
             // After a completed add, the package holds plain text. Reading it fails, so step 4 is
             // left unfinished with code 1 while both working copies stay as they were.
             EcrisFichier(kPaquetAgent, "pas un paquet");
         },
         {"add", "thunderbird"},
         1,
         {"[4/6] Ajout du connecteur… inachevée.\n", paquetIllisible},
         copiesIntactes},
        {"paquet tronqué",
         [&] {
             ConnecteurAjoute();
             // The package is read back as prepared and only its first half is kept. For example,
             // 1000 bytes become 500, a file that starts correctly but cannot be read to its end.
             const QByteArray paquet = LisFichier(kPaquetAgent);
             EcrisFichier(kPaquetAgent, paquet.left(paquet.size() / 2));
         },
         {"add", "thunderbird"},
         1,
         {"[4/6] Ajout du connecteur… inachevée.\n", paquetIllisible},
         copiesIntactes},
        // Profiles are taken in name order: "deux.travail" comes first.
        {"la copie échoue dans le premier profil",
         [&] {
             ConnecteurAjoute();
             // Profile one gets an older "3.0" copy. By the profile order noted above, profile two
             // is handled first and fails, so the check afterwards expects this "3.0" copy still
             // in place.
             EcrisFichier(Copie(kProfilUn), Paquet(kIdThunderbird, "3.0"));
             const UniChemin extensions =
                 UniChemin(kProfilsThunderbird) + UniChaine(kProfilDeux) + UniChaine("extensions");
             // The extensions folder is replaced by a file of the same name, so the copy's folder
             // cannot be created. This yields the two expected causes, the write failure and then
             // the failed copy.
             QDir(Hote(extensions)).removeRecursively();
             EcrisFichier(extensions, "un fichier à la place du dossier");
         },
         {"add", "thunderbird"},
         1,
         {"[4/6] Ajout du connecteur… inachevée.\n",
          "  Cause : écriture impossible : " + Copie(kProfilDeux).DonneQString() +
              " (son dossier ne peut pas être créé)\n",
          "  Cause : la copie du connecteur dans le profil a échoué : " + Copie(kProfilDeux).DonneQString() +
              "\n"},
         [&] { EXPECT_EQ(LisFichier(Copie(kProfilUn)), Paquet(kIdThunderbird, "3.0")); }},
        {"ajout interrompu après le premier profil",
         [&] {
             ConnecteurAjoute();
             // Deleting profile two's copy leaves the state of an add that stopped after one
             // profile. Running add again must finish with code 0 and restore that copy equal to
             // the agent's package.
             QFile::remove(Hote(Copie(kProfilDeux)));
         },
         {"add", "thunderbird"},
         0,
         {"[4/6] Ajout du connecteur… fait.\n", "Le connecteur est ajouté.\n"},
         [&] { EXPECT_EQ(LisFichier(Copie(kProfilDeux)), LisFichier(kPaquetAgent)); }},
        {"retrait de copies illisibles",
         [&] {
             // Both copies are made unreadable before a removal. The expected result is success
             // anyway: both copies are deleted and both registrations cleared.
             ConnecteurAjoute();
             for (const char* profil : {kProfilUn, kProfilDeux})
                 EcrisFichier(Copie(profil), "pas un paquet");
         },
         {"remove", "thunderbird"},
         0,
         {"Retrait du connecteur… fait.\n", "Le connecteur est retiré.\n"},
         [&] {
             EXPECT_FALSE(PaquetDansProfil(kProfilUn));
             EXPECT_FALSE(PaquetDansProfil(kProfilDeux));
             EXPECT_EQ(Registre(kCleHoteMachine), "");
             EXPECT_EQ(Registre(kCleHoteUtilisateur), "");
         }},
        {"enregistrements restés sans fichiers",
         [&] {
             // Only the two registrations exist, with no files behind them. The removal still
             // clears both keys and exits 0, while the output says the machine-level step needs
             // administrator rights.
             MetsRegistre(kCleHoteMachine, ".", kManifeste);
             MetsRegistre(kCleHoteUtilisateur, ".", kManifeste);
         },
         {"remove", "thunderbird"},
         0,
         {"  Étape inachevée : Retrait du client de messagerie native (droits d’administrateur requis)\n",
          "Prérequis… effectués.\n", "Le connecteur est retiré.\n"},
         [&] {
             EXPECT_EQ(Registre(kCleHoteMachine), "");
             EXPECT_EQ(Registre(kCleHoteUtilisateur), "");
         }},
        {"barre d’outils illisible",
         [&] {
             // Each profile's xulstore.json holds truncated JSON. Step 6 is unfinished with one
             // cause per profile, and profile two's line is expected first.
             ConnecteurAjoute();
             for (const char* profil : {kProfilUn, kProfilDeux})
                 EcrisFichier(UniChemin(kProfilsThunderbird) + UniChaine(profil) + UniChaine("xulstore.json"),
                              "{\"tronqué\": ");
         },
         {"add", "thunderbird"},
         1,
         {"[6/6] Affichage du connecteur… inachevée.\n",
          "  Cause : un fichier du profil est illisible : " + QString(kProfilsThunderbird) + "\\" +
              kProfilDeux + "\\xulstore.json\n",
          "  Cause : un fichier du profil est illisible : " + QString(kProfilsThunderbird) + "\\" +
              kProfilUn + "\\xulstore.json\n"},
         copiesIntactes},
        {"registre de la machine impossible à écrire",
         [&] {
             // The machine hive's lock path becomes a folder, so opening it as a file fails. The
             // "Is a directory" text in the expected line comes from that failure.
             QFile::remove(Racine() + "/registre/HKLM.reg.lock");
             ASSERT_TRUE(QDir().mkpath(Racine() + "/registre/HKLM.reg.lock"));
         },
         {"add", "thunderbird"},
         1,
         {"Prérequis… inachevés.\n",
          "  Cause : écriture refusée dans le registre : "
          "HKEY_LOCAL_MACHINE\\Software\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline, valeur « . » "
          "({machine}/registre/HKLM.reg : modification refusée : fichier de verrou impossible à ouvrir : "
          "{machine}/registre/HKLM.reg.lock (Is a directory))\n"},
         [&] {
             // The prerequisites failed, so nothing was written: the machine key stays empty and
             // profile one never received the package.
             EXPECT_EQ(Registre(kCleHoteMachine), "");
             EXPECT_FALSE(PaquetDansProfil(kProfilUn));
         }},
    };
    for (const Cas& c : cas) {
        // TearDown before SetUp gives each case its own fresh machine. On the first pass this also
        // replaces the machine the test framework set up before the body ran.
        TearDown();
        SetUp();
        c.abime();
        // One run per case. Its code and output are judged against the case, and its files are
        // checked afterwards by verifieApres.
        const Execution execution = Agent(c.commande);
        EXPECT_EQ(execution.code, c.code) << c.nom << '\n' << execution.sortie.toStdString();
        // Start of the search for the next expected line. It moves forward so the expected lines
        // must appear in the listed order.
        int position = 0;
        for (QString attendu : c.sortie) {
            attendu.replace("{machine}", Racine());
            // The search starts at the previous match. A line that exists only earlier in the
            // output returns -1 and fails the check above.
            const int trouve = execution.sortie.indexOf(attendu, position);
            EXPECT_GE(trouve, 0) << c.nom << ": " << attendu.toStdString() << "\n"
                                 << execution.sortie.toStdString();
            // std::max keeps a missing line (-1) from resetting the search to 0. Later lines are
            // then still sought after the last line that was found.
            position = std::max(position, trouve);
        }
        // No case may report anything as already done, whether the damage stopped the run or the
        // run completed it.
        EXPECT_FALSE(execution.sortie.contains("déjà")) << c.nom;
        c.verifieApres();
    }
}

} // namespace
