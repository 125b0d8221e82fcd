// Add and removal runs of the real module, as a user or a script drives them.
#include "AgentDeTest.h"
#include "CatalogueIntegrations.h"
#include "ChargeurModule.h"
#include "ExecutionIntegration.h"
#include "Processus.h"
#include "PseudoPrefsVireline.h"
#include "RoutinesProcessus.h"
#include "TemoinLancements.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include <gmock/gmock.h>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The Markdown resource that the activation step shows as its instruction.
const char* const kActivation = "ActivationConnecteurThunderbird_fr.md";

class TestsExecutions : public AgentDeTest {
protected:
    // Every test here starts from a prepared Thunderbird machine. The activation instruction
    // refers to a 4×4 blue PNG, so tests can check that the image is copied and embedded.
    void SetUp() override {
        AgentDeTest::SetUp();
        PrepareThunderbird();
        EcrisRessource(kActivation, "Activez le connecteur dans le gestionnaire de modules.\n\n"
                                    "![Gestionnaire de modules](activation-thunderbird.png)\n");
        EcrisRessource("activation-thunderbird.png", OctetsPng(4, 4, Qt::blue));
    }
};

// Whole-output equality: each block ends with an empty line, including the last, and Postbox shows
// only its compatibility lines.
TEST_F(TestsExecutions, LaListeMontreChaqueIntegrationEtSonEtat) {
    const Execution liste = Agent({"list"});
    ASSERT_EQ(liste.code, 0) << liste.erreurs.toStdString();
    EXPECT_EQ(liste.sortie.toStdString(), "Thunderbird (Thunderbird.Multiversions.x86)\n"
                                          "  État : connecteur non ajouté\n"
                                          "  À faire : ajoutez le connecteur avec « add Thunderbird »\n"
                                          "  Emplacement : C:\\Program Files\\Mozilla Thunderbird\n"
                                          "  Version : 91\n"
                                          "  Compatibilité : Versions prises en charge : 68, 78, 91\n"
                                          "\n"
                                          "    *Compatible avec l'Oubliex!\n"
                                          "  Version du connecteur : 3.2.0\n"
                                          "\n"
                                          "Postbox (Postbox.Multiversions.x86)\n"
                                          "  État : logiciel absent de cette machine\n"
                                          "  Compatibilité : Versions prises en charge : 68, 78, 91\n"
                                          "\n"
                                          "    *Compatible avec l'Oubliex!\n"
                                          "\n");
}

// Models a script that reruns add: each run stops with exit code 1 at the first step that needs
// the user, and the next run resumes.
TEST_F(TestsExecutions, UnScriptAjouteEtRetireLeConnecteurEnRelancantLaCommande) {
    const Execution premiere = Agent({"add", "Thunderbird"});
    EXPECT_EQ(premiere.code, 1) << premiere.erreurs.toStdString();
    EXPECT_THAT(premiere.sortie.toStdString(),
                HasSubstr("Prérequis… effectués.\n"
                          "[1/6] Fermeture du logiciel… fait.\n"
                          "[2/6] Vérification des préférences de l’utilisateur… fait.\n"
                          "[3/6] Ajout du client de messagerie native… fait.\n"
                          "[4/6] Ajout du connecteur… fait.\n"
                          "[5/6] Activation du connecteur… inachevée.\n"
                          "  | Activez le connecteur dans le gestionnaire de modules.\n"
                          "  |\n"
                          "  | [image : " +
                          Racine().toStdString() +
                          "/agent/images/activation-thunderbird.png]\n"
                          "  Boutons : [Continuer] [Ignorer cette intégration]\n"
                          "L’étape attend l’utilisateur : relancez la commande une fois fait.\n"));
    // The image shown by its path is the directive's own.
    const QImage image(Racine() + "/agent/images/activation-thunderbird.png");
    // Size and pixel colour match the resource, so the file under agent/images is the
    // instruction's own image.
    EXPECT_EQ(image.size(), QSize(4, 4));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_TRUE(PaquetDansProfil(kProfilUn));
    EXPECT_TRUE(PaquetDansProfil(kProfilDeux));
    // Written by the elevated helper: this agent may not write there.
    EXPECT_EQ(Registre(kCleHoteMachine),
              "C:\\Program Files\\Vireline\\Zarozezs\\Firefox\\Bin\\com.brevalto.vireline.64.json");
    // And by the visible step, for this user.
    EXPECT_EQ(Registre(kCleHoteUtilisateur),
              "C:\\Program Files\\Vireline\\Zarozezs\\Firefox\\Bin\\com.brevalto.vireline.64.json");

    // The user switches the connector on; its button is not shown yet.
    ActiveConnecteurDansProfils(false);
    // With the connector switched on but its button not shown, step 5 passes and step 6 stops.
    // Step 6 has no instruction resource, so the output points to the journal.
    const Execution seconde = Agent({"add", "thunderbird", "--non-interactif"});
    EXPECT_EQ(seconde.code, 1) << seconde.erreurs.toStdString();
    EXPECT_THAT(seconde.sortie.toStdString(),
                HasSubstr("[5/6] Activation du connecteur… fait.\n"
                          "[6/6] Affichage du connecteur… inachevée.\n"
                          "  Aucune instruction pour cette étape ; le journal en dit plus : vireline-agent "
                          "journal --derniere-execution\n"
                          "  Boutons : [Réessayer] [Ignorer cette intégration]\n"));
    // Fully active now, so add exits 0 without redoing the steps.
    ActiveConnecteurDansProfils(true);
    const Execution troisieme = Agent({"add", "thunderbird"});
    EXPECT_EQ(troisieme.code, 0);
    EXPECT_THAT(troisieme.sortie.toStdString(), HasSubstr("Le connecteur est déjà ajouté.\n"));

    // The application name matches whatever its case. Removal takes the package out of both
    // profiles and empties both registry keys.
    const Execution retrait = Agent({"remove", "THUNDERBIRD"});
    EXPECT_EQ(retrait.code, 0) << retrait.sortie.toStdString() << retrait.erreurs.toStdString();
    EXPECT_THAT(retrait.sortie.toStdString(), HasSubstr("Le connecteur est retiré.\n"));
    EXPECT_FALSE(PaquetDansProfil(kProfilUn));
    EXPECT_FALSE(PaquetDansProfil(kProfilDeux));
    EXPECT_EQ(Registre(kCleHoteMachine), "");
    EXPECT_EQ(Registre(kCleHoteUtilisateur), "");
}

TEST_F(TestsExecutions, LesInstructionsMontreesSEcriventAussiEnHtml) {
    // Bold Markdown checks that the HTML page renders <strong> while the plain output drops the
    // markers.
    EcrisRessource(kActivation,
                   "**Activez** le connecteur.\n\n![Gestionnaire de modules](activation-thunderbird.png)\n");
    const QString fichier = Racine() + "/instructions.html";
    const Execution ajout = Agent({"add", "thunderbird", "--html", fichier});
    EXPECT_EQ(ajout.code, 1) << ajout.erreurs.toStdString();
    // Not a terminal: no bold.
    EXPECT_THAT(ajout.sortie.toStdString(), HasSubstr("  | Activez le connecteur.\n"));
    EXPECT_THAT(ajout.sortie.toStdString(),
                HasSubstr("  Boutons : [Continuer] [Ignorer cette intégration]\n  Instructions en HTML : " +
                          fichier.toStdString() + "\n"));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string page = f.readAll().toStdString();
    EXPECT_THAT(page, HasSubstr("<title>Connecteur Thunderbird — instructions</title>\n<style>\n"));
    // The image is embedded as a base64 data URL, so the page does not depend on agent/images.
    EXPECT_THAT(page, HasSubstr("<section>\n<h2>[5/6] Activation du connecteur</h2>\n"
                                "<p><strong>Activez</strong> le connecteur.</p>\n"
                                "<p><img src=\"data:image/png;base64,"));
    EXPECT_THAT(page, HasSubstr("\" alt=\"Gestionnaire de modules\" /></p>\n"
                                "<p>Boutons : <span class=\"bouton\">Continuer</span> "
                                "<span class=\"bouton\">Ignorer cette intégration</span></p>\n</section>\n"));
    // The file name must not appear anywhere in the page, link or text.
    EXPECT_THAT(page, Not(HasSubstr("activation-thunderbird.png")));

    // A run that shows no instruction writes no page.
    ASSERT_TRUE(QFile::remove(fichier));
    ActiveConnecteurDansProfils(true);
    const Execution suite = Agent({"add", "thunderbird", "--html", fichier});
    EXPECT_EQ(suite.code, 0) << suite.sortie.toStdString();
    EXPECT_THAT(suite.sortie.toStdString(),
                HasSubstr("Aucune instruction n’a été montrée : la page HTML n’est pas écrite.\n"));
    EXPECT_FALSE(QFile::exists(fichier));
}

// A link planted where the images go: the instruction names the image and why it
// is not written, and nothing lands outside the machine folder.
TEST_F(TestsExecutions, UneImageQuiNePeutPasEtreEcriteEstNommeeAvecLaRaison) {
    // The link in the machine folder points to an outside folder. If the agent followed the link,
    // the image would land there, and the emptiness check below would fail.
    QTemporaryDir dehors;
    ASSERT_TRUE(dehors.isValid());
    ASSERT_TRUE(QDir().mkpath(Racine() + "/agent"));
    ASSERT_TRUE(QFile::link(dehors.path(), Racine() + "/agent/images"));
    const Execution ajout = Agent({"add", "thunderbird"});
    EXPECT_EQ(ajout.code, 1) << ajout.erreurs.toStdString();
    EXPECT_THAT(ajout.sortie.toStdString(),
                HasSubstr("  | [image : activation-thunderbird.png, non écrite : son dossier " +
                          Racine().toStdString() +
                          "/agent/images est un lien symbolique, il n’est pas suivi]\n"));
    EXPECT_TRUE(QDir(dehors.path()).isEmpty());
}

// A page that cannot be written stops the command before it changes the machine.
TEST_F(TestsExecutions, UnePageHtmlImpossibleAEcrireArreteTout) {
    // The absent/ folder does not exist, so the page cannot be opened. Both add and remove must
    // stop before any step, with nothing on standard output.
    const QString fichier = Racine() + "/absent/instructions.html";
    const QMap<QString, QByteArray> avant = Instantane();
    for (const char* commande : {"add", "remove"}) {
        const Execution execution = Agent({commande, "thunderbird", "--html", fichier});
        EXPECT_EQ(execution.code, 2) << commande;
        EXPECT_EQ(execution.sortie, "");
        EXPECT_THAT(
            execution.erreurs.toStdString(),
            HasSubstr("vireline-agent : impossible d’écrire la page : " + fichier.toStdString() + " ("));
    }
    // One snapshot covers both commands, so neither may change the machine.
    EXPECT_EQ(Instantane(), avant);
}

TEST_F(TestsExecutions, UnLogicielAbsentArreteLExecution) {
    const Execution ajout = Agent({"add", "postbox"});
    EXPECT_EQ(ajout.code, 1);
    // Exactly the title line and the absence line: no prerequisites and no steps run for missing
    // software.
    EXPECT_EQ(ajout.sortie, "Ajout du connecteur à Postbox\n  Postbox est absent de cette machine.\n");
}

TEST_F(TestsExecutions, UneIntegrationAbandonneeAttendQuOnLeveLAbandon) {
    // With the marker set, add refuses at once and the package never reaches the profile.
    ASSERT_TRUE(
        PseudoPrefsVireline::EcrisValeurPrefBooleen("zarozezs.Thunderbird.Multiversions.x86.IC", true));
    const Execution ajout = Agent({"add", "thunderbird"});
    EXPECT_EQ(ajout.code, 1);
    EXPECT_THAT(ajout.sortie.toStdString(),
                HasSubstr("L’intégration est abandonnée ; levez l’abandon avec « lift "
                          "Thunderbird ».\n"));
    EXPECT_FALSE(PaquetDansProfil(kProfilUn));

    const Execution leve = Agent({"lift", "thunderbird"});
    EXPECT_EQ(leve.code, 0);
    EXPECT_EQ(leve.sortie, "L’intégration Thunderbird n’est plus abandonnée.\n");
    // After lift, both markers read false.
    EXPECT_FALSE(
        PseudoPrefsVireline::DonneValeurPrefBooleen("zarozezs.Thunderbird.Multiversions.x86.IA", true));
    EXPECT_FALSE(
        PseudoPrefsVireline::DonneValeurPrefBooleen("zarozezs.Thunderbird.Multiversions.x86.IC", true));
}

// An agent killed while a run holds the "in progress" marker leaves it set: the
// next run finds the integration abandoned, and lift makes it usable again. The
// run is held inside the prerequisite batch by the machine's registry lock; the
// kill comes once the helper says it waits for that lock.
TEST_F(TestsExecutions, UnAgentTueEnCoursDAjoutFaitAbandonnerLaSuivante) {
    const char* marqueur = "zarozezs.Thunderbird.Multiversions.x86.IC";
    ASSERT_TRUE(QDir().mkpath(Racine() + "/registre"));
    VerrouFichier verrou(Racine() + "/registre/HKLM.reg.lock");
    // The test holds the HKLM registry lock, so the agent's helper blocks in the prerequisite
    // batch while the run's marker is set.
    ASSERT_TRUE(verrou.Prends(0)) << verrou.Erreur().toStdString();
    QProcess agent;
    agent.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // In a group of its own, so that the agent and its helper die together.
    agent.start("setsid", {Binaire("vireline-agent"), "--machine", Racine(), "--module",
                           Binaire("libZarozezThunderbird.so"), "add", "thunderbird", "--non-interactif"});
    ASSERT_TRUE(agent.waitForStarted(10000));
    const QString attente = Racine() + "/registre/HKLM.reg : un autre processus modifie la ruche";
    // Killing only after this message guarantees the run got past setting the marker.
    ASSERT_TRUE(AttendsErreur(agent, attente)) << "the run never reached the registry lock";
    ::kill(-static_cast<pid_t>(agent.processId()), SIGKILL);
    agent.waitForFinished(10000);
    // Released after the kill, so the following runs can take the lock.
    verrou.Rends();
    // The marker is still set: a run killed mid-way never clears it.
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen(marqueur, false));

    const Execution suivante = Agent({"add", "thunderbird", "--non-interactif"});
    EXPECT_EQ(suivante.code, 1);
    EXPECT_THAT(suivante.sortie.toStdString(), HasSubstr("L’intégration est abandonnée"));
    EXPECT_EQ(Agent({"lift", "thunderbird"}).code, 0);
    const Execution apres = Agent({"add", "thunderbird", "--non-interactif"});
    // After lift, the run goes through the prerequisites again and stops at activation, as a first
    // add does.
    EXPECT_THAT(apres.sortie.toStdString(), HasSubstr("Activation du connecteur… inachevée"));
}

// The user answers the activation step's question; the button shows on the
// compose toolbar already, as Thunderbird remembers it.
class TestsExecutionInteractive : public TestsExecutions {
protected:
    // Runs add in this process rather than through the binary, with reponses as the user's input.
    // The helper is still started as vireline-agent on the same machine and module.
    CodeSortie Ajoute(const std::string& reponses, std::string& sortie) {
        Processus::MetsEleve(false);
        // xulstore lists the connector's button in the compose toolbar, so step 6 finds it shown
        // once activation passes.
        const QByteArray xulstore =
            R"({"chrome://messenger/content/messengercompose/messengercompose.xhtml":{"composeToolbar2":)"
            R"({"currentset":"connecteur-thunderbird_brevalto_com-composeAction-toolbarbutton"}}})";
        AjouteProfil(kProfilsThunderbird, kProfilUn, R"({"addons":[]})", xulstore);
        std::ostringstream flux;
        std::ostringstream erreurs;
        CodeSortie code = Inachevee;
        {
            ChargeurModule module(Binaire("libZarozezThunderbird.so"));
            ServiceHoteAgent service(ParametresAuxiliaire{Binaire("vireline-agent"),
                                                          {"--machine", Racine(), "--module",
                                                           Binaire("libZarozezThunderbird.so")}},
                                     erreurs);
            const CatalogueIntegrations integrations(module.DonneListeIntegrationsLogiciels(), &service);
            std::istringstream entree(reponses);
            Interlocuteur interlocuteur(entree, flux, true);
            Impression impression(flux);
            code =
                ExecutionIntegration(*integrations.Trouve("Thunderbird"), service, interlocuteur, impression)
                    .Effectue(ExecutionIntegration::Ajout);
        }
        EXPECT_EQ(erreurs.str(), "");
        sortie = flux.str();
        return code;
    }
};

// Launching Thunderbird is mapped to touch, so the marker file shows that "Continuer" started it.
TEST_F(TestsExecutionInteractive, LeBoutonPrincipalReprendLEtape) {
    // "Continuer" on the activation step starts Thunderbird: here a program that leaves a mark.
    const QString marque = Racine() + "/thunderbird-lance";
    ASSERT_TRUE(RoutinesProcessus::MetsProgramme("C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe",
                                                 {"/usr/bin/touch", marque}));
    std::string sortie;
    TemoinLancements temoin;
    // "3" is not a choice, so the question is asked again; then "1" picks Continuer, as the
    // expected output with two prompts shows.
    EXPECT_EQ(Ajoute("3\n1\n", sortie), Reussite) << sortie;
    // The marker is checked only after the launched program has finished.
    ASSERT_TRUE(temoin.AttendsLaFin());
    EXPECT_TRUE(QFile::exists(marque));
    EXPECT_THAT(sortie, HasSubstr("  Boutons : [Continuer] [Ignorer cette intégration]\n"
                                  "  [1] Continuer   [2] Ignorer cette intégration   [q] Quitter\n"
                                  "  Votre choix :   Réponse non comprise : tapez 1, 2 ou q.\n"
                                  "  [1] Continuer   [2] Ignorer cette intégration   [q] Quitter\n"
                                  "  Votre choix : [5/6] Activation du connecteur… fait.\n"
                                  "[6/6] Affichage du connecteur… fait.\n"
                                  "Le connecteur est ajouté.\n"));
}

TEST_F(TestsExecutionInteractive, IgnorerOuQuitterLaisseLAjoutInacheve) {
    struct Cas {
        std::string reponses;
        std::string fin;
    };
    // "2" ignores the integration, "q" quits, and empty input ends with the same interruption as
    // "q".
    const Cas cas[] = {{"2\n", "Intégration ignorée.\n"},
                       {"q\n", "Exécution interrompue.\n"},
                       {"", "Exécution interrompue.\n"}};
    for (const Cas& c : cas) {
        std::string sortie;
        EXPECT_EQ(Ajoute(c.reponses, sortie), Inachevee);
        EXPECT_THAT(sortie, HasSubstr("  Votre choix : " + c.fin)) << sortie;
        // Step 6 never starts, whichever way the run ended.
        EXPECT_THAT(sortie, Not(HasSubstr("Affichage du connecteur")));
    }
}

} // namespace
