// One machine, several processes: locks that die with their holder, one agent
// command at a time, and no run without its run markers.
#include "AgentDeTest.h"
#include "PseudoPrefsVireline.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

namespace {

// The run marker read back through PseudoPrefsVireline after runs, to see whether a run left it
// set.
const char* const kMarqueurIC = "zarozezs.Thunderbird.Multiversions.x86.IC";

class TestsMachinePartagee : public AgentDeTest {
protected:
    void SetUp() override {
        AgentDeTest::SetUp();
        // Each test starts with the profiles prepared on its own machine.
        PrepareThunderbird();
    }

    // The agent started on this machine, not waited for.
    void Demarre(QProcess& agent, const QStringList& arguments) const {
        // The child gets the test's environment, and its arguments name this machine and the
        // module before the command words.
        agent.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        agent.start(Binaire("vireline-agent"),
                    QStringList{"--machine", Racine(), "--module", Binaire("libZarozezThunderbird.so")} +
                        arguments);
        // Closing input gives the agent end-of-file at once, so it cannot block reading from it.
        agent.closeWriteChannel();
        ASSERT_TRUE(agent.waitForStarted(10000));
    }

    // Waits up to 120 s. A process that did not exit normally gets code -1 instead of its exit
    // code, then both outputs are read in full.
    static Execution Fin(QProcess& agent) {
        EXPECT_TRUE(agent.waitForFinished(120000));
        return {agent.exitStatus() == QProcess::NormalExit ? agent.exitCode() : -1,
                QString::fromUtf8(agent.readAllStandardOutput()),
                QString::fromUtf8(agent.readAllStandardError())};
    }

    // Writes contents to a path relative to the machine folder, creating parent folders.
    void EcrisHote(const QString& relatif, const QByteArray& contenu) const {
        const QString chemin = Racine() + "/" + relatif;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(chemin).absolutePath()));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenu);
    }

    // No integration of the machine is abandoned, as the agent itself lists them.
    void AucuneIntegrationAbandonnee() const {
        const Execution liste = Agent({"list"});
        EXPECT_EQ(liste.code, 0) << liste.erreurs.toStdString();
        // Exactly two "  État : " lines are expected, one per integration the list shows.
        EXPECT_EQ(liste.sortie.count("  État : "), 2) << liste.sortie.toStdString();
        EXPECT_FALSE(liste.sortie.contains("abandonnée")) << liste.sortie.toStdString();
    }
};

TEST_F(TestsMachinePartagee, UnFichierDeVerrouLaisseSurLeDisqueNeRetardeRien) {
    const char* verrous[] = {"registre/HKLM.reg.lock",      "registre/HKCU.reg.lock",
                             "agent/pseudoprefs.json.lock", "agent/reglages.ini.lock",
                             "agent/reglages.ini.verrou",   "bureau.json.lock",
                             "programmes.json.lock"};
    // Empty, garbage, and what a killed QLockFile holder leaves.
    const QByteArray contenus[] = {"", "\x01\xff n’importe quoi", "999999\nmachine-partie\nvireline-agent\n"};
    // For each content, every lock path is overwritten, then an add runs. It must not wait or be
    // refused, must register the user key and must leave the marker unset.
    for (const QByteArray& contenu : contenus) {
        for (const char* verrou : verrous)
            EcrisHote(verrou, contenu);
        const Execution ajout = Agent({"add", "thunderbird"});
        EXPECT_EQ(ajout.code, 1) << ajout.erreurs.toStdString();
        EXPECT_TRUE(ajout.sortie.contains("[4/6] Ajout du connecteur… fait.\n"))
            << ajout.sortie.toStdString();
        EXPECT_FALSE(ajout.erreurs.contains("attente")) << ajout.erreurs.toStdString();
        EXPECT_FALSE(ajout.erreurs.contains("refusée")) << ajout.erreurs.toStdString();
        EXPECT_EQ(Registre(kCleHoteUtilisateur),
                  "C:\\Program Files\\Vireline\\Zarozezs\\Firefox\\Bin\\com.brevalto.vireline.64.json");
        EXPECT_FALSE(PseudoPrefsVireline::DonneValeurPrefBooleen(kMarqueurIC, true));
    }
    AucuneIntegrationAbandonnee();
}

// A live holder is waited for, within a bound; then the command stops with a
// clear message and changes nothing.
TEST_F(TestsMachinePartagee, UnVerrouTenuParUnProcessusVivantArreteLaCommandeSansRienChanger) {
    struct Cas {
        QString verrou;
        VerrouFichier::Sorte sorte;
        QStringList arguments;
        QString attente;
        QString message;
    };
    // First the lock on the whole machine folder, waited for up to 5 s, then the
    // pseudo-preferences lock, waited for up to 10 s.
    const Cas cas[] = {
        {Racine(),
         VerrouFichier::Dossier,
         {"list"},
         "Une autre commande de l’agent est en cours sur cette machine ; attente de 5 s au plus…\n",
         "vireline-agent : une autre commande de l’agent est toujours en cours sur cette machine ; "
         "relancez celle-ci quand elle sera finie (verrou tenu par un autre processus depuis plus de 5 s : " +
             Racine() + ")\n"},
        {Racine() + "/agent/pseudoprefs.json.lock",
         VerrouFichier::Fichier,
         {"remove", "thunderbird"},
         "Pseudo-préférences : " + Racine() +
             "/agent/pseudoprefs.json : un autre processus le modifie depuis 1 s ; attente de 10 s au plus\n",
         "vireline-agent : les marqueurs d’exécution ne peuvent pas être enregistrés : " + Racine() +
             "/agent/pseudoprefs.json : modification refusée : verrou tenu par un autre processus depuis "
             "plus "
             "de 10 s : " +
             Racine() +
             "/agent/pseudoprefs.json.lock ; sans eux, une exécution interrompue passerait inaperçue : rien "
             "n’est changé\n"},
    };
    // The agent folder must exist before a lock file inside it can be taken.
    ASSERT_TRUE(QDir().mkpath(Racine() + "/agent"));
    for (const Cas& c : cas) {
        VerrouFichier verrou(c.verrou, c.sorte);
        ASSERT_TRUE(verrou.Prends(0)) << verrou.Erreur().toStdString();
        // The machine before the run. The same snapshot afterwards shows the command changed
        // nothing.
        const auto avant = Instantane();
        const Execution execution = Agent(c.arguments);
        EXPECT_EQ(execution.code, 2);
        EXPECT_TRUE(execution.erreurs.contains(c.attente)) << execution.erreurs.toStdString();
        // The refusal must be the last thing in the error output, after the waiting message.
        EXPECT_TRUE(execution.erreurs.endsWith(c.message)) << execution.erreurs.toStdString();
        EXPECT_EQ(execution.sortie, "");
        EXPECT_EQ(Instantane(), avant);
    }
}

// The client finds the machine-wide registration, so the run goes on; the
// per-user write that found its hive locked is still said.
TEST_F(TestsMachinePartagee, UneEcritureBloqueeParUnAutreProcessusEstDite) {
    // Only the user hive is locked, so only the per-user registration write is refused.
    VerrouFichier verrou(Racine() + "/registre/HKCU.reg.lock");
    ASSERT_TRUE(verrou.Prends(0));
    const Execution ajout = Agent({"add", "thunderbird"});
    EXPECT_EQ(ajout.code, 1);
    // The step whose write was refused is not done, whatever the other hive holds.
    EXPECT_TRUE(ajout.sortie.contains(
        "[3/6] Ajout du client de messagerie native… inachevée.\n"
        "  Cause : écriture refusée dans le registre : "
        "HKEY_CURRENT_USER\\Software\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline, valeur « . » (" +
        Racine() +
        "/registre/HKCU.reg : modification refusée : verrou tenu par un autre processus depuis plus de 10 s "
        ": " +
        Racine() + "/registre/HKCU.reg.lock)\n"))
        << ajout.sortie.toStdString();
    // The refused write left the user key empty.
    EXPECT_EQ(Registre(kCleHoteUtilisateur), "");
}

// A machine named through a link is the same machine, with the same lock.
TEST_F(TestsMachinePartagee, UneMachineDonneeParUnLienEstLaMemeMachine) {
    // QTemporaryDir deletes its folder when it goes out of scope, taking the link with it.
    QTemporaryDir ailleurs;
    const QString lien = ailleurs.path() + "/machine";
    ASSERT_TRUE(QFile::link(Racine(), lien));
    const QStringList liste = {"--machine", lien, "--module", Binaire("libZarozezThunderbird.so"), "list"};
    EXPECT_EQ(AgentTelQuel(liste).code, 0);
    // The lock is taken through the real path. The command given the link is still blocked, so
    // both names lead to the same lock.
    VerrouFichier autre(Racine(), VerrouFichier::Dossier);
    ASSERT_TRUE(autre.Prends(0));
    const Execution bloquee = AgentTelQuel(liste);
    EXPECT_EQ(bloquee.code, 2);
    EXPECT_TRUE(bloquee.erreurs.contains("une autre commande de l’agent est toujours en cours"))
        << bloquee.erreurs.toStdString();
}

TEST_F(TestsMachinePartagee, UneCommandeAttendQueLAutreSoitFinie) {
    VerrouFichier autre(Racine(), VerrouFichier::Dossier);
    ASSERT_TRUE(autre.Prends(0));
    QProcess agent;
    Demarre(agent, {"list"});
    // The lock is released only once the agent says it is waiting, so the release happens during
    // its wait.
    ASSERT_TRUE(AttendsErreur(agent, "Une autre commande de l’agent est en cours sur cette machine"));
    autre.Rends();
    const Execution liste = Fin(agent);
    EXPECT_EQ(liste.code, 0) << liste.erreurs.toStdString();
    EXPECT_TRUE(liste.sortie.startsWith("Thunderbird (Thunderbird.Multiversions.x86)\n"));
}

// Two commands started together: each either runs whole or stops, unchanged,
// because the other holds the machine; no integration is ever abandoned.
TEST_F(TestsMachinePartagee, DeuxCommandesEnMemeTempsNAbandonnentRien) {
    const QStringList paires[][2] = {
        {{"list"}, {"add", "thunderbird"}},
        {{"add", "thunderbird"}, {"remove", "thunderbird"}},
        {{"add", "thunderbird"}, {"add", "thunderbird"}},
        {{"diagnostic"}, {"add", "postbox"}},
    };
    for (const auto& paire : paires) {
        QProcess premier;
        QProcess second;
        // Both start back to back without waiting, so their runs overlap.
        Demarre(premier, paire[0]);
        Demarre(second, paire[1]);
        for (QProcess* agent : {&premier, &second}) {
            const Execution execution = Fin(*agent);
            // mid(4) drops "--machine", the root, "--module" and the module path, keeping only the
            // command words.
            const QString nom = agent->arguments().mid(4).join(' ');
            // Code 2 is accepted only when the reason is the other command holding the machine.
            if (execution.code == 2) {
                EXPECT_TRUE(execution.erreurs.contains("une autre commande de l’agent est toujours en cours"))
                    << nom.toStdString() << execution.erreurs.toStdString();
                continue;
            }
            EXPECT_TRUE(execution.code == 0 || execution.code == 1) << nom.toStdString();
            EXPECT_FALSE(execution.sortie.contains("abandonnée ;")) << execution.sortie.toStdString();
            EXPECT_FALSE(execution.erreurs.contains("refusée")) << execution.erreurs.toStdString();
        }
        // Whatever each command did, no integration is left abandoned.
        AucuneIntegrationAbandonnee();
    }
}

// Without run markers an interrupted run would go unnoticed: the commands that
// change the machine refuse to start.
TEST_F(TestsMachinePartagee, SansMarqueursUtilisablesRienNEstChange) {
    struct Cas {
        const char* nom;
        std::function<void()> abime;
        QString message; // after "vireline-agent : "
    };
    const QString marqueurs = "les marqueurs d’exécution ne peuvent pas être enregistrés : ";
    const Cas cas[] = {
        {"agent est un fichier", [&] { EcrisHote("agent", "pas un dossier"); },
         marqueurs + Racine() + "/agent/pseudoprefs.json : dossier impossible à créer ; sans eux"},
        {"les marqueurs sont un dossier", [&] { QDir().mkpath(Racine() + "/agent/pseudoprefs.json"); },
         "fichier illisible : " + Racine() + "/agent/pseudoprefs.json : lecture impossible"},
        {"le verrou est un lien",
         [&] {
             QDir().mkpath(Racine() + "/agent");
             // The lock is a link to a path that does not exist. The check after the loop shows no
             // command created it.
             QFile::link(Racine() + "/ailleurs", Racine() + "/agent/pseudoprefs.json.lock");
         },
         marqueurs + Racine() +
             "/agent/pseudoprefs.json : modification refusée : fichier de verrou impossible à ouvrir : " +
             Racine() + "/agent/pseudoprefs.json.lock"},
    };
    for (const Cas& c : cas) {
        // Clears either form of "agent", a folder or a file, before the next damage.
        QDir(Racine() + "/agent").removeRecursively();
        QFile::remove(Racine() + "/agent");
        c.abime();
        const auto avant = Instantane();
        // All three commands that change the machine must refuse with code 2 and change nothing.
        for (const char* commande : {"add", "remove", "lift"}) {
            const Execution execution = Agent({commande, "thunderbird"});
            EXPECT_EQ(execution.code, 2) << c.nom << ' ' << commande;
            EXPECT_TRUE(execution.erreurs.contains("vireline-agent : " + c.message))
                << c.nom << ' ' << execution.erreurs.toStdString();
            EXPECT_EQ(execution.sortie, "");
            EXPECT_EQ(Instantane(), avant) << c.nom;
        }
        EXPECT_FALSE(QFileInfo::exists(Racine() + "/ailleurs"));
    }
}

// The helper dies in the middle of the prerequisites: the agent says so and the
// run ends unfinished; the marker the helper left makes the next run abandon the
// integration, and once lifted a run completes it.
TEST_F(TestsMachinePartagee, UnAuxiliaireTueFaitAbandonnerLaSuivante) {
    // Holding the machine hive's lock keeps the helper waiting in the prerequisites long enough to
    // kill it.
    VerrouFichier verrou(Racine() + "/registre/HKLM.reg.lock");
    ASSERT_TRUE(QDir().mkpath(Racine() + "/registre"));
    ASSERT_TRUE(verrou.Prends(0));
    QProcess agent;
    Demarre(agent, {"add", "thunderbird"});
    ASSERT_TRUE(AttendsErreur(agent, "HKLM.reg : un autre processus modifie la ruche"));
    // This /proc file lists the child process IDs of the agent's main thread, separated by spaces.
    // Exactly one child, the helper, is expected.
    QFile enfants(QString("/proc/%1/task/%1/children").arg(agent.processId()));
    ASSERT_TRUE(enfants.open(QIODevice::ReadOnly));
    const QList<QByteArray> pids = enfants.readAll().simplified().split(' ');
    ASSERT_EQ(pids.size(), 1);
    ::kill(static_cast<pid_t>(pids[0].toLongLong()), SIGKILL);
    const Execution interrompue = Fin(agent);
    // The lock is released only after the agent has ended, so the killed helper never held the
    // hive.
    verrou.Rends();
    EXPECT_EQ(interrompue.code, 1);
    EXPECT_TRUE(interrompue.sortie.contains("Prérequis… inachevés.")) << interrompue.sortie.toStdString();
    EXPECT_TRUE(interrompue.erreurs.contains("Auxiliaire élevé : il s’est arrêté sans répondre"))
        << interrompue.erreurs.toStdString();

    // The marker the helper set stays set after its death.
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen(kMarqueurIC, false));
    // The next add abandons the integration. After "lift" succeeds, an add completes the
    // prerequisites and step 4.
    EXPECT_TRUE(
        Agent({"add", "thunderbird"}).sortie.contains("L’intégration est abandonnée ; levez l’abandon"));
    EXPECT_EQ(Agent({"lift", "thunderbird"}).code, 0);
    const Execution reprise = Agent({"add", "thunderbird"});
    EXPECT_TRUE(reprise.sortie.contains("Prérequis… effectués.")) << reprise.sortie.toStdString();
    EXPECT_TRUE(reprise.sortie.contains("[4/6] Ajout du connecteur… fait.")) << reprise.sortie.toStdString();
}

} // namespace
