// A user adds the connector to Debian's real Thunderbird with the agent at a
// terminal, acting on each instruction in Thunderbird (driven through
// Marionette), then removes it. "Continuer" starts Thunderbird as the machine
// starts the client's executable; each screen's step lines are checked, and
// each step said done is checked in the profile.
#include "AgentDeTest.h"
#include "AvecThunderbirdReel.h"
#include "Bureau.h"
#include "InstallationAgent.h"
#include "ProcessusLie.h"
#include "SurveillanceFichiers.h"
#include "TerminalDeTest.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <gmock/gmock.h>
#include <sstream>

namespace {

using nlohmann::json;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

const char* const kExecutable = "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe";
const char* const kQuestion = "  Votre choix : ";

class TestsAjoutThunderbirdReel : public AvecThunderbirdReel<AgentDeTest> {
protected:
    void SetUp() override {
        AvecThunderbirdReel::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_THROW(InstallationAgent::Installe(Racine()));
        InstalleThunderbird("pe/thunderbird-91.0.exe");
        port = ThunderbirdReel::PortLibre();
        profil = AjouteProfilReel(false, port);
    }

    // The agent at a terminal, in French; bound to the test, as it may be waiting for the client when the
    // test stops.
    void DemarreAgent(QProcess& agent, const TerminalDeTest& terminal, const QStringList& commande) const {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.remove("VIRELINE_MACHINE");
        agent.setProcessEnvironment(environnement);
        agent.setStandardInputFile(terminal.Peripherique());
        agent.start(Binaire("vireline-agent"),
                    QStringList{"--machine", Racine(), "--module", Binaire("libZarozezThunderbird.so"),
                                "--langue", "fr"} +
                        commande);
    }

    // What the agent prints from now until it asks the user again; a failure
    // when it ends or a minute passes first.
    ::testing::AssertionResult EcranSuivant(QProcess& agent, std::string& ecran) {
        const int debut = sortie.size();
        if (!AttendsTexte(agent, QProcess::StandardOutput, kQuestion, sortie, debut))
            return ::testing::AssertionFailure() << "l’agent n’a plus rien demandé ; sortie :\n"
                                                 << sortie.toStdString() << "\nerreurs :\n"
                                                 << agent.readAllStandardError().toStdString();
        ecran = sortie.mid(debut).toStdString();
        return ::testing::AssertionSuccess();
    }
    // What the agent prints from now until it ends.
    std::string DernierEcran(QProcess& agent) {
        const int debut = sortie.size();
        EXPECT_TRUE(agent.waitForFinished(60000));
        sortie += agent.readAllStandardOutput();
        return sortie.mid(debut).toStdString();
    }

    // The steps' lines of a screen.
    static std::vector<std::string> Etapes(const std::string& ecran) {
        std::vector<std::string> lignes;
        std::istringstream flux(ecran);
        for (std::string ligne; std::getline(flux, ligne);)
            if (ligne.rfind('[', 0) == 0)
                lignes.push_back(ligne);
        return lignes;
    }

    // Whether a window of Thunderbird is open on the machine's desktop, as the module sees the client run.
    static bool ThunderbirdOuvert() {
        const std::vector<Bureau::Fenetre> fenetres = Bureau::Fenetres();
        return std::any_of(fenetres.begin(), fenetres.end(), [](const Bureau::Fenetre& fenetre) {
            return fenetre.cheminExecutable.compare(kExecutable, Qt::CaseInsensitive) == 0;
        });
    }

    // Returns once Thunderbird has written the add-on's state `etat` in the profile's list.
    void AttendsEtat(eEtatConnecteur etat, SurveillanceFichiers& liste) const {
        const QDeadlineTimer limite(60 * 1000);
        while (Etat() != etat)
            ASSERT_TRUE(liste.AttendsChangement(limite))
                << "Thunderbird n’a pas écrit l’état attendu à temps";
    }

    quint16 port = 0;
    UniChemin profil;
    QByteArray sortie;
};

TEST_F(TestsAjoutThunderbirdReel, UnUtilisateurAjoutePuisRetireLeConnecteurDansLeVraiThunderbird) {
    {
        ThunderbirdReel thunderbird(Hote(profil), UniChemin(kExecutable), port);
        TerminalDeTest terminal;
        ASSERT_FALSE(terminal.Peripherique().isEmpty());
        ProcessusLie agent;
        DemarreAgent(agent, terminal, {"add", "Thunderbird"});

        // The agent does the first four steps; the add-on waits for the user.
        std::string ecran;
        ASSERT_TRUE(EcranSuivant(agent, ecran));
        EXPECT_THAT(Etapes(ecran), ElementsAre("[1/6] Fermeture du logiciel… fait.",
                                               "[2/6] Vérification des préférences de l’utilisateur… fait.",
                                               "[3/6] Ajout du client de messagerie native… fait.",
                                               "[4/6] Ajout du connecteur… fait.",
                                               "[5/6] Activation du connecteur… inachevée."));
        EXPECT_THAT(ecran, HasSubstr("  [1] Continuer   [2] Ignorer cette intégration   [q] Quitter\n"));
        EXPECT_EQ(Etat(), Absent);

        // "Continuer" starts Thunderbird, which lists the add-on disabled.
        ASSERT_TRUE(terminal.Tape("1"));
        ASSERT_TRUE(EcranSuivant(agent, ecran));
        EXPECT_THAT(Etapes(ecran), ElementsAre("[5/6] Activation du connecteur… inachevée."));
        EXPECT_THAT(ecran, HasSubstr("  [1] Réessayer   [2] Ignorer cette intégration   [q] Quitter\n"));
        EXPECT_EQ(Etat(), Inactif);
        EXPECT_TRUE(ThunderbirdOuvert());

        // The user enables it in the add-on manager, then tries again.
        SurveillanceFichiers liste({profil + UniChaine("extensions.json")});
        EXPECT_EQ(thunderbird.Script("active-module.js", {kIdThunderbird}), true);
        AttendsEtat(Actif, liste);
        ASSERT_TRUE(terminal.Tape("1"));
        ASSERT_TRUE(EcranSuivant(agent, ecran));
        EXPECT_THAT(Etapes(ecran), ElementsAre("[5/6] Activation du connecteur… fait.",
                                               "[6/6] Affichage du connecteur… inachevée."));
        EXPECT_FALSE(Visible());

        // The user writes a message, where Thunderbird places the button, then
        // closes Thunderbird, which writes the toolbar down.
        EXPECT_EQ(thunderbird.Script("ecris.js", json::array()), true);
        EXPECT_EQ(thunderbird.Script("attends-bouton.js", {kBouton, "ferme"}), true);
        ASSERT_NO_THROW(thunderbird.Quitte());
        EXPECT_FALSE(ThunderbirdOuvert());
        EXPECT_TRUE(Visible()) << thunderbird.Erreurs().toStdString();
        ASSERT_TRUE(terminal.Tape("1"));
        EXPECT_EQ(DernierEcran(agent), "[6/6] Affichage du connecteur… fait.\nLe connecteur est ajouté.\n");
        EXPECT_EQ(agent.exitCode(), 0) << agent.readAllStandardError().toStdString();
    }

    const Execution retrait = Agent({"remove", "Thunderbird"});
    EXPECT_EQ(retrait.code, 0) << retrait.erreurs.toStdString();
    EXPECT_THAT(retrait.sortie.toStdString(), EndsWith("Le connecteur est retiré.\n"));
    EXPECT_THAT(Etapes(retrait.sortie.toStdString()),
                ElementsAre("[1/2] Fermeture du logiciel… fait.", "[2/2] Retrait du connecteur… fait."));

    ThunderbirdReel thunderbird(Hote(profil));
    const json modules = thunderbird.Script("liste-modules.js", json::array());
    thunderbird.Quitte();
    ASSERT_TRUE(modules.is_array()) << modules.dump();
    EXPECT_THAT(modules.get<std::vector<std::string>>(), Not(Contains(kIdThunderbird)));
}

} // namespace
