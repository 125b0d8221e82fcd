// Bad command lines and bad machines: a clear message, exit code 2, and the
// machine left exactly as it was.
#include "AgentDeTest.h"

#include <QDir>

namespace {

class TestsEntreesRefusees : public AgentDeTest {};

// The snapshot is taken once, before the loop, and compared once, after it. A change left by any
// of the twelve command lines therefore fails the test, but the failure does not name the case; to
// find the case, move the final comparison into the loop.
TEST_F(TestsEntreesRefusees, UneEntreeIncorrecteNeChangeRienALaMachine) {
    PrepareThunderbird();
    // This file exists but is not a shared library, so the case that names it through --module
    // fails at loading. The case with absent.so fails earlier, because the file is not found.
    EcrisFichier("C:\\pas-un-module.so", "ceci n’est pas une bibliothèque");
    // One refused command line, and the message expected right after the "vireline-agent : "
    // prefix on the error stream.
    struct Cas {
        QStringList arguments;
        QString message;
    };
    // Messages ending in " : " pin only their start, since contains() accepts any loader reason
    // after them. The libSocle case is a real library that lacks the named entry point. The Eudora
    // case also pins the applications the module declares, in the order given here. The --langue
    // case puts the option before the command.
    const Cas cas[] = {
        {{"envoie"}, "commande inconnue : envoie"},
        {{"add"}, "la commande add attend le nom d’une application"},
        {{"add", "Thunderbird", "Postbox"}, "argument de trop : Postbox"},
        {{"list", "--detaille"}, "la commande list ne prend pas l’option --detaille"},
        {{"add", "Thunderbird", "--json"}, "la commande add ne prend pas l’option --json"},
        {{"--langue", "de", "list"}, "langue inconnue : de (fr ou en)"},
        {{"list", "--vite"}, "option inconnue : --vite"},
        {{"add", "Eudora"}, "application inconnue : Eudora (le module connaît : Thunderbird, Postbox)"},
        {{"--module", Hote("C:\\pas-un-module.so"), "list"}, "impossible de charger le module : "},
        {{"--module", Binaire("libSocle.so"), "list"},
         "le module " + Binaire("libSocle.so") + " n’exporte pas DonneListeIntegrationsLogiciels : "},
        {{"--module", Racine() + "/absent.so", "list"}, "module introuvable : "},
        {{"auxiliaire-eleve"}, "auxiliaire-eleve est une commande de l’agent lui-même"},
    };
    const auto avant = Instantane();
    for (const Cas& c : cas) {
        // Each case is a separate run of the agent against the same machine, so nothing a run
        // keeps in memory can carry over to the next case.
        const Execution execution = Agent(c.arguments);
        // Exit code 2 marks refused input; the joined command line names the failing case in the
        // test report.
        EXPECT_EQ(execution.code, 2) << c.arguments.join(' ').toStdString();
        // contains() rather than equality, because the loader cases are followed by a reason this
        // test does not fix.
        EXPECT_TRUE(execution.erreurs.contains("vireline-agent : " + c.message))
            << execution.erreurs.toStdString();
        // A refusal writes nothing on standard output, so scripts reading it get no partial
        // result.
        EXPECT_TRUE(execution.sortie.isEmpty()) << execution.sortie.toStdString();
    }
    // Equal snapshots mean the twelve refused runs left the machine as PrepareThunderbird made it.
    EXPECT_EQ(Instantane(), avant);
}

// Each case damages one file of a freshly prepared machine and runs add. The agent must name the
// file, say that it leaves the machine alone, and actually leave it alone. An empty raison, as in
// both registry cases, checks only the path after "illisible : ".
TEST_F(TestsEntreesRefusees, UneMachineAbimeeEstRefuseeEtLaisseeTelleQuelle) {
    struct Cas {
        const char* fichier;
        QByteArray contenu;
        QString raison; // after the file's path
    };
    // The HKLM case has the editor header but a key line with no closing bracket; the HKCU case
    // has no header. The programs.json key "C:\\\\x.exe" in C++ is "C:\\x.exe" in JSON, which
    // parses to C:\x.exe, the path the message quotes.
    const Cas cas[] = {
        {"registre/HKLM.reg", "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\n", ""},
        {"registre/HKCU.reg", "pas un registre", ""},
        {"agent/pseudoprefs.json", "{\"zarozezs.Thunderbird.Multiversions.x86.IC\": tr",
         " : JSON invalide à l’octet "},
        {"agent/pseudoprefs.json", "{\"zarozezs.Thunderbird.Multiversions.x86.IC\": 0}",
         " : contenu inattendu (la valeur de « zarozezs.Thunderbird.Multiversions.x86.IC » n’est pas un "
         "booléen)"},
        {"bureau.json", "[1, 2]", " : contenu inattendu (le document n’est pas un objet)"},
        {"bureau.json", "{\"fenetres\": {\"identifiant\": 1}}",
         " : contenu inattendu (« fenetres » n’est pas une liste)"},
        {"programmes.json", "{\"C:\\\\x.exe\": \"/bin/true\"}",
         " : contenu inattendu (la commande de C:\\x.exe n’est pas une liste)"},
    };
    for (const Cas& c : cas) {
        // The preparation is redone on each pass, and the bad file is removed at the end of the
        // pass, so one case's damage does not reach the next case.
        PrepareThunderbird();
        const QString chemin = Racine() + "/" + c.fichier;
        // Creates agent/ or registre/ when the prepared machine has none yet; this does nothing
        // when the folder exists.
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        // Truncate replaces a file that the preparation may have written at that path, so the
        // agent reads exactly c.contenu.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenu);
        f.close();
        // Taken after the bad file is written, so the comparison judges only what the agent did.
        const auto avant = Instantane();
        const Execution execution = Agent({"add", "thunderbird"});
        EXPECT_EQ(execution.code, 2) << c.fichier;
        // chemin is the host path under Racine(), and the message names the file by that path.
        EXPECT_TRUE(execution.erreurs.contains("illisible : " + chemin + c.raison))
            << execution.erreurs.toStdString();
        // The closing clause and its line feed are the same whatever kind of file is damaged.
        EXPECT_TRUE(execution.erreurs.contains(" ; la machine est laissée telle quelle\n"));
        EXPECT_EQ(Instantane(), avant) << c.fichier;
        // ASSERT, so a file that cannot be removed stops the test instead of damaging the next
        // case.
        ASSERT_TRUE(QFile::remove(chemin));
    }
}

TEST_F(TestsEntreesRefusees, UnDossierDeMachineAbsentEstRefuse) {
    const QString absent = Racine() + "/nulle-part";
    // AgentTelQuel is used because the machine folder itself is under test; the command line gives
    // --machine explicitly.
    const Execution execution = AgentTelQuel({"--machine", absent, "list"});
    EXPECT_EQ(execution.code, 2);
    EXPECT_TRUE(
        execution.erreurs.contains("vireline-agent : le dossier de la machine n’existe pas : " + absent))
        << execution.erreurs.toStdString();
    // The refusal must not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(absent));

    // A folder that is no machine, or a file: refused, and nothing is made there.
    const QString vide = Racine() + "/vide";
    ASSERT_TRUE(QDir().mkpath(vide));
    const QString fichier = Racine() + "/fichier";
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Cas {
        QString dossier;
        QString message;
    };
    const Cas cas[] = {
        {vide,
         vide + " n’est pas un dossier de machine : il ne tient ni registre/ ni machine.ini ; rien n’y est "
                "écrit\n"},
        {fichier, "la machine doit être un dossier, et " + fichier + " n’en est pas un\n"},
    };
    // Each bad folder is tried with a reading command, the journal, and lift, which would change
    // state. The refusal therefore happens before any command starts its work.
    for (const Cas& c : cas) {
        for (const QStringList& commande :
             {QStringList{"list"}, QStringList{"journal"}, QStringList{"lift", "postbox"}}) {
            const Execution refus = AgentTelQuel(QStringList{"--machine", c.dossier} + commande);
            EXPECT_EQ(refus.code, 2);
            // Whole-stream equality, so the message ends with its line feed and nothing else is
            // printed. For vide, that is "vireline-agent : " plus the folder path, then " n’est
            // pas un dossier de machine : … rien n’y est écrit\n".
            EXPECT_EQ(refus.erreurs, "vireline-agent : " + c.message) << refus.erreurs.toStdString();
            EXPECT_TRUE(refus.sortie.isEmpty());
        }
    }
    // The same empty folder, given through VIRELINE_MACHINE instead of --machine, is refused the
    // same way.
    QProcessEnvironment variable;
    variable.insert("VIRELINE_MACHINE", vide);
    EXPECT_EQ(AgentTelQuel({"list"}, variable).code, 2);
    // No refused run, by option or by variable, wrote anything into the empty folder.
    EXPECT_TRUE(QDir(vide).isEmpty());
    // The plain file given as a machine still has zero bytes.
    EXPECT_EQ(QFileInfo(fichier).size(), 0);

    // A machine holds its registry or its machine.ini.
    QFile machineIni(vide + "/machine.ini");
    ASSERT_TRUE(machineIni.open(QIODevice::WriteOnly));
    // A machine.ini alone, with no registre/ folder, is enough for the folder to be accepted.
    machineIni.write("[machine]\nutilisateur=Utilisateur\n");
    machineIni.close();
    const Execution acceptee = AgentTelQuel({"--machine", vide, "journal"});
    EXPECT_EQ(acceptee.code, 0) << acceptee.erreurs.toStdString();
}

#ifdef AVEC_MACHINE_DEMO
// With XDG_DATA_HOME set to Racine(), the demonstration machine is made at
// Racine()/vireline/machine-demo. The first run creates it and reports that on the error stream;
// the second run reuses it.
TEST_F(TestsEntreesRefusees, SansMachineDonneeLAgentPrendLaMachineDeDemonstration) {
    QProcessEnvironment donnees;
    donnees.insert("XDG_DATA_HOME", Racine());
    const QString demo = Racine() + "/vireline/machine-demo";
    const Execution premiere = AgentTelQuel({"list"}, donnees);
    EXPECT_EQ(premiere.code, 0) << premiere.erreurs.toStdString();
    EXPECT_TRUE(premiere.erreurs.contains("Machine de démonstration créée : " + demo));
    EXPECT_TRUE(premiere.sortie.contains(
        "Thunderbird (Thunderbird.Multiversions.x86)\n  État : connecteur non ajouté\n"))
        << premiere.sortie.toStdString();
    // No creation message on the second run. Its journal shows the first run's list command, so
    // both runs used the same machine.
    const Execution seconde = AgentTelQuel({"journal", "--derniere-execution"}, donnees);
    EXPECT_EQ(seconde.code, 0);
    EXPECT_FALSE(seconde.erreurs.contains("Machine de démonstration créée"));
    EXPECT_TRUE(seconde.sortie.contains("\tAgent : commande « list »\n"));
}
#else
// Without a demonstration machine, a run given no folder is refused with exit code 2 and asks for
// --machine.
TEST_F(TestsEntreesRefusees, SansMachineDonneeLAgentDemandeSonDossier) {
    const Execution execution = AgentTelQuel({"list"});
    EXPECT_EQ(execution.code, 2);
    EXPECT_TRUE(
        execution.erreurs.contains("aucune machine n’est donnée : indiquez son dossier avec --machine"));
}
#endif

TEST_F(TestsEntreesRefusees, LAideDecritChaqueCommande) {
    const Execution generale = AgentTelQuel({"--help"});
    EXPECT_EQ(generale.code, 0);
    EXPECT_TRUE(generale.sortie.startsWith("Usage : vireline-agent [options] COMMANDE [arguments]\n"));
    // Each line is compared with its exact padding. fromUtf8 is needed because the literals hold
    // accented letters and typographic apostrophes.
    for (const char* ligne : {"  list                  liste les intégrations et leur état\n",
                              "  add APPLICATION       ajoute le connecteur à une application\n",
                              "  diagnostic            affiche le diagnostic de chaque intégration\n",
                              "  help [COMMANDE]       affiche l’aide générale, ou celle d’une commande\n",
                              "  --langue fr|en        la langue de cette commande\n",
                              "  -v, --version         la version de l’agent\n"})
        EXPECT_TRUE(generale.sortie.contains(QString::fromUtf8(ligne))) << ligne;
    // The first test shows the agent recognises auxiliaire-eleve, yet general help leaves it out.
    EXPECT_FALSE(generale.sortie.contains("auxiliaire-eleve"));
    // "help" and "-h" must print the general help byte for byte.
    EXPECT_EQ(AgentTelQuel({"help"}).sortie, generale.sortie);
    EXPECT_EQ(AgentTelQuel({"-h"}).sortie, generale.sortie);

    struct Cas {
        const char* commande;
        const char* usage;
    };
    // The usage line each command's own help starts with, after "Usage : vireline-agent [options]
    // ".
    const Cas cas[] = {
        {"add", "add APPLICATION [--non-interactif] [--html FICHIER]"},
        {"remove", "remove APPLICATION [--non-interactif] [--html FICHIER]"},
        {"list", "list [--json]"},
        {"diagnostic", "diagnostic [--detaille] [--json]"},
        {"usage", "usage APPLICATION [--html FICHIER]"},
        {"journal", "journal [--derniere-execution]"},
        {"lift", "lift APPLICATION"},
    };
    for (const Cas& c : cas) {
        const Execution aide = AgentTelQuel({"help", c.commande});
        EXPECT_EQ(aide.code, 0);
        EXPECT_TRUE(aide.sortie.startsWith(QString("Usage : vireline-agent [options] ") + c.usage + "\n"))
            << aide.sortie.toStdString();
        // A command's help must differ from the general help.
        EXPECT_NE(aide.sortie, generale.sortie);
        // "--help" after the command name, or "-h" after an application argument, prints the same
        // text as "help COMMAND".
        EXPECT_EQ(AgentTelQuel({c.commande, "--help"}).sortie, aide.sortie) << c.commande;
        EXPECT_EQ(AgentTelQuel({c.commande, "Thunderbird", "-h"}).sortie, aide.sortie) << c.commande;
    }
    const Execution version = AgentTelQuel({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.sortie, "vireline-agent 11.0\n");
    // -v after a command still prints only the version line.
    EXPECT_EQ(AgentTelQuel({"list", "-v"}).sortie, version.sortie);
}

// After "--", words are arguments, not options. "--detaille" therefore becomes an application name
// and is refused, while "--" placed before the command changes nothing.
TEST_F(TestsEntreesRefusees, DeuxTiretsTerminentLesOptions) {
    PrepareThunderbird();
    const Execution apres = Agent({"lift", "--", "--detaille"});
    EXPECT_EQ(apres.code, 2);
    EXPECT_TRUE(apres.erreurs.contains("vireline-agent : application inconnue : --detaille"))
        << apres.erreurs.toStdString();
    const Execution avant = Agent({"--", "lift", "postbox"});
    EXPECT_EQ(avant.code, 0) << avant.erreurs.toStdString();
    // Here "-h" follows "--", so it is a second argument to lift rather than a help request; the
    // run exits 2, whereas "-h" before "--" would print help and exit 0.
    EXPECT_EQ(Agent({"lift", "postbox", "--", "-h"}).code, 2);
}

} // namespace
