// The command line: options before or after the command, with "=" or a separate
// value; a value that is missing is bad usage.
#include "ErreurAgent.h"
#include "LigneDeCommande.h"
#include "MachineDeTest.h"

#include <gtest/gtest.h>

namespace {

TEST(TestsLigneDeCommande, LesOptionsSeLisentOuQuEllesSoient) {
    // Options come before or after the command, with "=" or a separate value; the first word after
    // the command is the application.
    const LigneDeCommande ligne =
        LigneDeCommande::Analyse({"--machine=/tmp/m", "usage", "--langue", "en", "Thunderbird", "--html",
                                  "page.html", "--module", "/tmp/x.so"});
    EXPECT_EQ(ligne.commande, "usage");
    EXPECT_EQ(ligne.application, "Thunderbird");
    EXPECT_EQ(ligne.machine, "/tmp/m");
    EXPECT_EQ(ligne.langue, "en");
    EXPECT_EQ(ligne.module, "/tmp/x.so");
    EXPECT_EQ(ligne.fichierHtml, "page.html");
    EXPECT_FALSE(ligne.aide);
    EXPECT_FALSE(ligne.json);
    EXPECT_TRUE(LigneDeCommande::Analyse({"diagnostic", "--json", "--detaille"}).json);

    // --help after a command sets aide and keeps that command, the same as "help remove".
    const LigneDeCommande aide = LigneDeCommande::Analyse({"remove", "--help"});
    EXPECT_TRUE(aide.aide);
    EXPECT_EQ(aide.commande, "remove");
}

TEST(TestsLigneDeCommande, LesOptionsDesCommandesEtLAide) {
    const LigneDeCommande ajout =
        LigneDeCommande::Analyse({"-machine", "/tmp/m", "add", "Postbox", "--html=page.html",
                                  "--non-interactif", "--langue=en", "--garder"});
    EXPECT_EQ(ajout.machine, "/tmp/m");
    EXPECT_EQ(ajout.fichierHtml, "page.html");
    EXPECT_TRUE(ajout.nonInteractif);
    EXPECT_TRUE(ajout.garder);
    EXPECT_EQ(ajout.langue, "en");
    EXPECT_TRUE(LigneDeCommande::Analyse({"list", "--json"}).json);
    EXPECT_TRUE(LigneDeCommande::Analyse({"diagnostic", "--json", "--detaille"}).json);
    EXPECT_EQ(LigneDeCommande::Analyse({"remove", "x", "--html", "p.html"}).fichierHtml, "p.html");
    // A value that begins with a dash goes after "=".
    EXPECT_EQ(LigneDeCommande::Analyse({"--machine=-m", "list"}).machine, "-m");

    const LigneDeCommande aide = LigneDeCommande::Analyse({"help", "lift"});
    EXPECT_TRUE(aide.aide);
    EXPECT_EQ(aide.commande, "lift");
    EXPECT_TRUE(LigneDeCommande::Analyse({"--version"}).version);
    // After "--" no word is read as an option, so "-x" becomes the application.
    const LigneDeCommande apresTirets = LigneDeCommande::Analyse({"lift", "--", "-x"});
    EXPECT_EQ(apresTirets.application, "-x");

    // What a refused line still says of its language and machine.
    const LigneDeCommande apercu =
        LigneDeCommande::Apercu({"--langue", "en", "--vite", "--machine", "/m", "a", "b", "c"});
    EXPECT_EQ(apercu.langue, "en");
    EXPECT_EQ(apercu.machine, "/m");
    // Per this check, a language value of "de" is given back empty.
    EXPECT_EQ(LigneDeCommande::Apercu({"--langue", "de"}).langue, "");
}

TEST(TestsLigneDeCommande, UneOptionSansValeurEstRefusee) {
    struct Cas {
        QStringList arguments;
        const char* message;
    };
    // Each line must throw, with exactly this message; a line that parses records a failure with
    // its words.
    const Cas cas[] = {
        {{"list", "--machine"}, "l’option --machine attend une valeur"},
        {{"--machine", "--langue", "fr", "list"}, "l’option --machine attend une valeur"},
        {{"--langue=", "list"}, "l’option --langue attend une valeur"},
        {{"list", "--help=oui"}, "l’option --help ne prend pas de valeur"},
        {{}, "aucune commande n’est donnée"},
        {{"list", "-vite"}, "option inconnue : -vite"},
        {{"--langue", "en", "--garder=oui", "list"}, "l’option --garder ne prend pas de valeur"},
        {{"--garder", "list"}, "l’option --garder ne va qu’avec --langue"},
        {{"usage", "thunderbird", "--json"}, "la commande usage ne prend pas l’option --json"},
        {{"journal", "--html", "page.html"}, "la commande journal ne prend pas l’option --html"},
        {{"help", "add", "remove"}, "argument de trop : remove"},
        {{"help", "envoie"}, "commande inconnue : envoie"},
        {{"help", "auxiliaire-eleve"}, "commande inconnue : auxiliaire-eleve"},
        {{"--", "--machine"}, "commande inconnue : --machine"},
        {{"--", "--machine", "/tmp/m", "list"}, "argument de trop : list"},
    };
    for (const Cas& c : cas) {
        try {
            LigneDeCommande::Analyse(c.arguments);
            ADD_FAILURE() << c.arguments.join(' ').toStdString();
        } catch (const ErreurAgent& e) {
            EXPECT_STREQ(e.what(), c.message);
            // Every refusal here carries the MauvaiseEntree code.
            EXPECT_EQ(e.DonneCode(), MauvaiseEntree);
        }
    }
}

} // namespace
