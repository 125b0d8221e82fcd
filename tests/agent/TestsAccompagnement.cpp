// The stories a user lives at a terminal, in French and in English: the agent
// and its helper on one side, on the other the mail-client stand-in, which
// shows its window at once and lists a new add-on only a while later, as a
// real client does. The test reads each screen, acts in the client as the
// instruction says, then answers.
#include "AgentDeTest.h"
#include "RoutinesProcessus.h"
#include "TerminalDeTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gmock/gmock.h>

#ifdef AVEC_MACHINE_DEMO
#include "MachineDemo.h"
#endif

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

#ifdef AVEC_MACHINE_DEMO

// The texts of one language that the stories look for.
struct Langue {
    const char* code;
    const char* invite;
    const char* fait;
    const char* inachevee;
    const char* fermeture;
    const char* activation;
    const char* affichage;
    const char* retrait;
    // "%1" is the client's name.
    const char* pageContinuer;
    const char* pageOuvert;
    const char* boutonsContinuer;
    const char* boutonsReessayer;
    const char* boutonsRetrait;
    const char* verificationActivation;
    const char* ajoute;
    const char* retire;
};

const Langue kFrancais = {"fr",
                          "  Votre choix : ",
                          "fait.",
                          "inachevée.",
                          "Fermeture du logiciel",
                          "Activation du connecteur",
                          "Affichage du connecteur",
                          "Retrait du connecteur",
                          "Cliquez sur Continuer : %1 s’ouvre",
                          "%1 est ouvert : activez-y le connecteur Brevalto.",
                          "  [1] Continuer   [2] Ignorer cette intégration   [q] Quitter\n",
                          "  [1] Réessayer   [2] Ignorer cette intégration   [q] Quitter\n",
                          "  [1] Réessayer   [2] Ignorer ce retrait   [q] Quitter\n",
                          "Vérification : Étape inachevée : Activation du connecteur\n",
                          "Le connecteur est ajouté.\n",
                          "Le connecteur est retiré.\n"};

const Langue kAnglais = {"en",
                         "  Your choice: ",
                         "done.",
                         "not completed.",
                         "Closing the software",
                         "Activating the connector",
                         "Display of the connector",
                         "Remove the connector",
                         "Click Continue: %1 opens",
                         "%1 is open: enable the Brevalto connector in it.",
                         "  [1] Continue   [2] Ignore this integration   [q] Quit\n",
                         "  [1] Retry   [2] Ignore this integration   [q] Quit\n",
                         "  [1] Retry   [2] Ignore this removal   [q] Quit\n",
                         "Check: Step not completed: Activating the connector\n",
                         "The connector is added.\n",
                         "The connector is removed.\n"};

struct Client {
    const char* nom;
    const char* code;
    const char* executable;
    const char* identifiant;
    int etapesAjout;
};

const Client kThunderbird = {"Thunderbird", "thunderbird",
                             "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe",
                             "connecteur-thunderbird@brevalto.com", 6};
const Client kPostbox = {"Postbox", "postbox", "C:\\Program Files\\Postbox\\postbox.exe",
                         "connecteur-postbox@brevalto.com", 5};

// How long the client stand-in takes, once started, to list a new add-on.
const char* const kDelaiClientMs = "1000";
// A bound on a process's end that only a fault reaches.
constexpr int kFinMs = 120000;

class TestsAccompagnement : public AgentDeTest, public ::testing::WithParamInterface<const Langue*> {
protected:
    void SetUp() override {
        AgentDeTest::SetUp();
        ASSERT_NO_THROW(MachineDemo::Cree(Racine()));
        for (const Client* client : {&kThunderbird, &kPostbox})
            ASSERT_TRUE(RoutinesProcessus::MetsProgramme(
                client->executable,
                {Binaire("client-messagerie"), "--application", client->code, "--delai", kDelaiClientMs}));
    }

    const Langue& L() const { return *GetParam(); }

    // "[5/6] Activation du connecteur… " and the step's result.
    std::string Ligne(const Client& client, int rang, const char* titre, const char* resultat,
                      bool ajout = true) const {
        return "[" + std::to_string(rang) + "/" + std::to_string(ajout ? client.etapesAjout : 2) + "] " +
               titre + "… " + resultat + "\n";
    }
    std::string Page(const char* modele, const Client& client) const {
        return QString::fromUtf8(modele).arg(client.nom).toStdString();
    }

    // The user acts in the client, as an instruction asks.
    void Agis(const Client& client, const QStringList& commande) const {
        QProcess processus;
        processus.start(Binaire("client-messagerie"),
                        QStringList{"--machine", Racine(), "--application", client.code} + commande);
        ASSERT_TRUE(processus.waitForFinished(kFinMs));
        ASSERT_EQ(processus.exitCode(), 0) << processus.readAllStandardError().toStdString();
    }

    // The agent at a terminal, one screen at a time.
    class Dialogue {
    public:
        Dialogue(const TestsAccompagnement& test, const QStringList& arguments) : langue(test.L()) {
            QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
            environnement.remove("VIRELINE_MACHINE");
            agent.setProcessEnvironment(environnement);
            agent.setStandardInputFile(terminal.Peripherique());
            agent.start(Binaire("vireline-agent"),
                        QStringList{"--machine", test.Racine(), "--module",
                                    Binaire("libZarozezThunderbird.so"), "--langue", langue.code} +
                            arguments);
        }
        ~Dialogue() {
            if (agent.state() != QProcess::NotRunning) {
                agent.kill();
                agent.waitForFinished();
            }
        }

        // What the agent printed since the last answer, up to its question.
        std::string Ecran() {
            const int depuis = lu.size();
            EXPECT_TRUE(AttendsTexte(agent, QProcess::StandardOutput, langue.invite, lu, depuis))
                << lu.mid(depuis).toStdString();
            return lu.mid(depuis).toStdString();
        }
        void Repond(const char* touche) { ASSERT_TRUE(terminal.Tape(touche)); }
        // What it printed after the last answer until it ended, and its exit code.
        std::pair<std::string, int> Fin() {
            const int depuis = lu.size();
            EXPECT_TRUE(agent.waitForFinished(kFinMs));
            lu += agent.readAllStandardOutput();
            return {lu.mid(depuis).toStdString(), agent.exitCode()};
        }
        std::string Tout() const { return lu.toStdString(); }

    private:
        const Langue& langue;
        TerminalDeTest terminal;
        QProcess agent;
        QByteArray lu;
    };

    // From the activation step's first question until the add-on is enabled.
    void ActiveApresContinuer(Dialogue& dialogue, const Client& client, const std::string& ecran) const {
        EXPECT_THAT(ecran, HasSubstr(Ligne(client, 5, L().activation, L().inachevee)));
        EXPECT_THAT(ecran, HasSubstr(Page(L().pageContinuer, client)));
        EXPECT_THAT(ecran, HasSubstr(L().boutonsContinuer));
        // "Continuer" starts the client, which lists the add-on, disabled, a
        // second later: the step waits for it and asks again, now that it is open.
        dialogue.Repond("1");
        const std::string ouvert = dialogue.Ecran();
        EXPECT_THAT(ouvert, StartsWith(Ligne(client, 5, L().activation, L().inachevee)));
        EXPECT_THAT(ouvert, HasSubstr(Page(L().pageOuvert, client)));
        EXPECT_THAT(ouvert, HasSubstr(L().boutonsReessayer));
        Agis(client, {"active", client.identifiant});
        dialogue.Repond("1");
    }

    // The user has the client open; the removal asks to close it.
    void Retire(const Client& client) const {
        Agis(client, {"demarre"});
        Dialogue dialogue(*this, {"remove", client.nom});
        const std::string ecran = dialogue.Ecran();
        EXPECT_THAT(ecran, HasSubstr(Ligne(client, 1, L().fermeture, L().inachevee, false)));
        EXPECT_THAT(ecran, HasSubstr(L().boutonsRetrait));
        Agis(client, {"quitte"});
        dialogue.Repond("1");
        const auto [fin, code] = dialogue.Fin();
        EXPECT_EQ(fin, Ligne(client, 1, L().fermeture, L().fait, false) +
                           Ligne(client, 2, L().retrait, L().fait, false) + L().retire);
        EXPECT_EQ(code, 0) << dialogue.Tout();
        EXPECT_EQ(Etat(client), "not-added");
    }

    // The client's state, as `list --json` gives it.
    QString Etat(const Client& client) const {
        const Execution liste = Agent({"list", "--json"});
        for (const QJsonValue entree :
             QJsonDocument::fromJson(liste.sortie.toUtf8()).object().value("integrations").toArray()) {
            if (entree.toObject().value("application").toString() == client.nom)
                return entree.toObject().value("state").toString();
        }
        return QString();
    }
};

// The trap of a user who disables the add-on while the button step waits: the
// agent leads back to the activation step instead of asking for the button
// again and again.
TEST_P(TestsAccompagnement, LAjoutDeThunderbirdAboutitSansBoucleEtLeRetraitAussi) {
    const Client& tb = kThunderbird;
    {
        Dialogue dialogue(*this, {"add", tb.nom});
        ActiveApresContinuer(dialogue, tb, dialogue.Ecran());
        std::string ecran = dialogue.Ecran();
        EXPECT_THAT(ecran, StartsWith(Ligne(tb, 5, L().activation, L().fait) +
                                      Ligne(tb, 6, L().affichage, L().inachevee)));

        Agis(tb, {"desactive", tb.identifiant});
        Agis(tb, {"ecrit"});
        Agis(tb, {"quitte"});
        dialogue.Repond("1");
        ecran = dialogue.Ecran();
        EXPECT_THAT(ecran,
                    StartsWith(Ligne(tb, 6, L().affichage, L().inachevee) + L().verificationActivation +
                               Ligne(tb, 5, L().activation, L().inachevee)));
        ActiveApresContinuer(dialogue, tb, ecran);
        ecran = dialogue.Ecran();
        EXPECT_THAT(ecran, StartsWith(Ligne(tb, 5, L().activation, L().fait) +
                                      Ligne(tb, 6, L().affichage, L().inachevee)));

        Agis(tb, {"ecrit"});
        Agis(tb, {"quitte"});
        dialogue.Repond("1");
        const auto [fin, code] = dialogue.Fin();
        EXPECT_EQ(fin, Ligne(tb, 6, L().affichage, L().fait) + L().ajoute);
        EXPECT_EQ(code, 0) << dialogue.Tout();
        EXPECT_EQ(Etat(tb), "added");
    }
    Retire(tb);
}

TEST_P(TestsAccompagnement, LAjoutDePostboxAboutitApresContinuerActivationEtReessayerEtLeRetraitAussi) {
    const Client& pb = kPostbox;
    {
        Dialogue dialogue(*this, {"add", pb.nom});
        ActiveApresContinuer(dialogue, pb, dialogue.Ecran());
        const auto [fin, code] = dialogue.Fin();
        EXPECT_EQ(fin, Ligne(pb, 5, L().activation, L().fait) + L().ajoute);
        EXPECT_EQ(code, 0) << dialogue.Tout();
        // What Postbox printed went nowhere near the agent's terminal.
        EXPECT_THAT(dialogue.Tout(), Not(HasSubstr("Postbox est ouvert\n")));
        EXPECT_EQ(Etat(pb), "added");
    }
    Retire(pb);
}

INSTANTIATE_TEST_SUITE_P(Langues, TestsAccompagnement, ::testing::Values(&kFrancais, &kAnglais),
                         [](const ::testing::TestParamInfo<const Langue*>& cas) {
                             return std::string(cas.param->code);
                         });

#endif

} // namespace
