// A user at a terminal led to the end of a run: the final check that finds a
// step unfinished brings the user back to it, with real processes on each side
// (the agent, its helper, the mail-client stand-in).
#include "AgentDeTest.h"
#include "Machine.h"
#include "RoutinesProcessus.h"
#include "TerminalDeTest.h"
#include "VerrouFichier.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <sys/stat.h>

#ifdef AVEC_MACHINE_DEMO
#include "MachineDemo.h"
#endif

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

#ifdef AVEC_MACHINE_DEMO

const char* const kPostbox = "C:\\Program Files\\Postbox\\postbox.exe";
const char* const kPrompt = "  Votre choix : ";

class TestsAccompagnement : public AgentDeTest {
protected:
    void SetUp() override {
        AgentDeTest::SetUp();
        ASSERT_NO_THROW(MachineDemo::Cree(Racine()));
        ASSERT_TRUE(tubes.isValid());
        for (const QString& tube : {Tube("depart"), Tube("fin")})
            ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0) << tube.toStdString();
        // Postbox, as "Continuer" starts it, waits for the test's signal, then
        // says when it has listed the connector among its add-ons.
        ASSERT_TRUE(RoutinesProcessus::MetsProgramme(
            kPostbox,
            {"/bin/sh", "-c", "read signal < \"$1\" && \"$3\" --application postbox; echo fin > \"$2\"",
             "postbox", Tube("depart"), Tube("fin"), Binaire("client-messagerie")}));
    }

    QString Tube(const char* nom) const { return tubes.filePath(QString::fromLatin1(nom)); }

    // Lets the started Postbox run, and returns once it has ended.
    void LaissePostboxDemarrer() const {
        QFile depart(Tube("depart"));
        ASSERT_TRUE(depart.open(QIODevice::WriteOnly));
        depart.write("1\n");
        depart.close();
        QFile fin(Tube("fin"));
        ASSERT_TRUE(fin.open(QIODevice::ReadOnly));
        EXPECT_EQ(fin.readAll(), "fin\n");
    }

    void DemarreAgent(QProcess& agent, const TerminalDeTest& terminal) const {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.remove("VIRELINE_MACHINE");
        agent.setProcessEnvironment(environnement);
        agent.setStandardInputFile(terminal.Peripherique());
        agent.start(Binaire("vireline-agent"), {"--machine", Racine(), "--module",
                                                Binaire("libZarozezThunderbird.so"), "add", "postbox"});
    }

    QTemporaryDir tubes;
};

TEST_F(TestsAccompagnement, LAjoutDePostboxAboutitApresContinuerActivationEtReessayer) {
    TerminalDeTest terminal;
    ASSERT_FALSE(terminal.Peripherique().isEmpty());
    QProcess agent;
    DemarreAgent(agent, terminal);
    QByteArray sortie;
    ASSERT_TRUE(AttendsTexte(agent, QProcess::StandardOutput, kPrompt, sortie)) << sortie.toStdString();
    EXPECT_THAT(sortie.toStdString(), HasSubstr("[5/5] Activation du connecteur… inachevée.\n"));
    EXPECT_THAT(sortie.toStdString(),
                HasSubstr("  [1] Continuer   [2] Ignorer cette intégration   [q] Quitter\n"));

    // Holding the agent's preferences makes the agent wait to record the
    // user's "Continuer" until Postbox has listed the connector, disabled, as a
    // real client does while the user reads: the final check then finds it so.
    VerrouFichier preferences(Machine::DossierAgent() + "/pseudoprefs.json.lock");
    ASSERT_TRUE(preferences.Prends(0)) << preferences.Erreur().toStdString();
    const int avantContinuer = sortie.size();
    ASSERT_TRUE(terminal.Tape("1"));
    ASSERT_TRUE(AttendsErreur(agent, "un autre processus le modifie"));
    LaissePostboxDemarrer();
    preferences.Rends();

    ASSERT_TRUE(AttendsTexte(agent, QProcess::StandardOutput, kPrompt, sortie, avantContinuer))
        << sortie.toStdString();
    EXPECT_THAT(sortie.mid(avantContinuer).toStdString(),
                HasSubstr("[5/5] Activation du connecteur… fait.\n"
                          "Vérification : Étape inachevée : Activation du connecteur\n"
                          "[5/5] Activation du connecteur… inachevée.\n"));
    EXPECT_THAT(sortie.mid(avantContinuer).toStdString(),
                HasSubstr("  Boutons : [Réessayer] [Ignorer cette intégration]\n"
                          "  [1] Réessayer   [2] Ignorer cette intégration   [q] Quitter\n"));

    // The user enables the connector in Postbox, then answers "Réessayer".
    QProcess client;
    client.start(Binaire("client-messagerie"),
                 {"--machine", Racine(), "--application", "postbox", "active", kIdPostbox});
    ASSERT_TRUE(client.waitForFinished(60000));
    ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    const int avantReessai = sortie.size();
    ASSERT_TRUE(terminal.Tape("1"));
    ASSERT_TRUE(agent.waitForFinished(60000));
    sortie += agent.readAllStandardOutput();
    EXPECT_EQ(agent.exitCode(), 0) << sortie.toStdString();
    EXPECT_EQ(sortie.mid(avantReessai).toStdString(),
              "[5/5] Activation du connecteur… fait.\nLe connecteur est ajouté.\n");
    // What Postbox printed went nowhere near the agent's terminal.
    EXPECT_THAT(sortie.toStdString(), Not(HasSubstr("Postbox est ouvert")));
    EXPECT_THAT(sortie.toStdString(), Not(HasSubstr("ajouté, désactivé")));
}

#endif

} // namespace
