// The command line: options before or after the command, with "=" or a separate
// value; a value that is missing is bad usage.
#include "ErreurAgent.h"
#include "LigneDeCommande.h"
#include "MachineDeTest.h"

#include <gtest/gtest.h>

namespace {

TEST(TestsLigneDeCommande, LesOptionsSeLisentOuQuEllesSoient) {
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

    const LigneDeCommande aide = LigneDeCommande::Analyse({"remove", "--help"});
    EXPECT_TRUE(aide.aide);
    EXPECT_EQ(aide.commande, "remove");
}

TEST(TestsLigneDeCommande, UneOptionSansValeurEstRefusee) {
    struct Cas {
        QStringList arguments;
        const char* message;
    };
    const Cas cas[] = {
        {{"list", "--machine"}, "l’option --machine attend une valeur"},
        {{"--machine", "--langue", "fr", "list"}, "l’option --machine attend une valeur"},
        {{"--langue=", "list"}, "l’option --langue attend une valeur"},
        {{"list", "--help=oui"}, "l’option --help ne prend pas de valeur"},
        {{}, "aucune commande n’est donnée"},
    };
    for (const Cas& c : cas) {
        try {
            LigneDeCommande::Analyse(c.arguments);
            ADD_FAILURE() << c.arguments.join(' ').toStdString();
        } catch (const ErreurAgent& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.DonneCode(), MauvaiseEntree);
        }
    }
}

} // namespace
