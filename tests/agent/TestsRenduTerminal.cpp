// Markdown as the terminal shows it: the marks gone, strong text in bold only
// for a terminal that shows it, each image by what the agent gives for it.
#include "RenduTerminal.h"
#include "TerminalDeTest.h"

#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The image callback writes "<target|description>", so each case shows exactly which target and
// alt text the renderer handed over.
RenduTerminal Rendu(bool gras) {
    return RenduTerminal(gras, [](const QString& cible, const QString& description) {
        return "<" + cible + "|" + description + ">";
    });
}

TEST(TestsRenduTerminal, LeTexteSeLitSansLesMarquesDuMarkdown) {
    struct Cas {
        const char* markdown;
        const char* texte;
    };
    // Worked points: a setext underline is as long as its title (21 "=" for 21 characters), list
    // numbers are kept as written, a continued list item gets a blank line before the next one,
    // alt text loses its emphasis, a link whose text is its URL is shown once, a lone "**" stays,
    // escaped asterisks lose the backslash, and a rule becomes four dashes.
    const Cas cas[] = {
        {"**Activez** le connecteur.", "Activez le connecteur."},
        {"# Brevalto dans Postbox\n\nLe texte.", "Brevalto dans Postbox\n=====================\n\nLe texte."},
        {"## Bon à savoir\n", "Bon à savoir\n------------"},
        {"1. Cliquez sur **Continuer**.\n2. Ouvrez le menu.\n",
         "1. Cliquez sur Continuer.\n2. Ouvrez le menu."},
        {"3. Trois\n4. Quatre\n", "3. Trois\n4. Quatre"},
        {"- un\n  - sous-point\n- deux\n", "- un\n  - sous-point\n- deux"},
        {"1. Un\n\n   suite de un\n2. Deux\n", "1. Un\n\n   suite de un\n\n2. Deux"},
        {"![Le bouton](bouton-postbox_fr.png)", "<bouton-postbox_fr.png|Le bouton>"},
        {"Voir ![le *bouton*](b.png) ici", "Voir <b.png|le bouton> ici"},
        {"[le site](https://exemple.org) et [https://a.org](https://a.org)",
         "le site (https://exemple.org) et https://a.org"},
        {"une ligne\nla suivante", "une ligne\nla suivante"},
        {"`code` et *accent*", "code et accent"},
        {"    ligne de code\n", "    ligne de code"},
        {"> cité\n", "> cité"},
        {"2 ** 3 et \\*pas gras\\*", "2 ** 3 et *pas gras*"},
        {"avant\n\n---\n\naprès", "avant\n\n----\n\naprès"},
        {"", ""},
    };
    // A fresh renderer per case, without bold, so no state carries from one case to the next.
    for (const Cas& c : cas)
        EXPECT_EQ(Rendu(false).Rends(QString::fromUtf8(c.markdown)), QString::fromUtf8(c.texte))
            << c.markdown;
}

TEST(TestsRenduTerminal, LeGrasDuTerminalEntoureLeTexteFortEtLesTitres) {
    // ESC[1m and ESC[22m are the ANSI bold-on and normal-intensity codes; the heading underline
    // has 5 "=" for "Titre", so the codes are not counted in its length.
    EXPECT_EQ(Rendu(true).Rends("**Activez** le connecteur."), "\x1b[1mActivez\x1b[22m le connecteur.");
    EXPECT_EQ(Rendu(true).Rends("# Titre"), "\x1b[1mTitre\x1b[22m\n=====");
}

// The standard output of this process is set, for the time of a case, on a
// terminal or on the null device.
class TestsSortieEnGras : public ::testing::Test {
protected:
    // The original standard output descriptor is duplicated so TearDown can put it back after a
    // case redirected it.
    void SetUp() override { sauvegarde = ::dup(STDOUT_FILENO); }
    void TearDown() override {
        // stdio's buffer is flushed before each swap, or text written earlier would land on the
        // other device.
        std::fflush(stdout);
        ::dup2(sauvegarde, STDOUT_FILENO);
        ::close(sauvegarde);
        qunsetenv("NO_COLOR");
    }
    bool SortieSur(const QString& peripherique) {
        std::fflush(stdout);
        // O_NOCTTY keeps the opened terminal from becoming this process's controlling terminal.
        const int sortie = ::open(QFile::encodeName(peripherique).constData(), O_WRONLY | O_NOCTTY);
        const bool redirigee = sortie >= 0 && ::dup2(sortie, STDOUT_FILENO) >= 0;
        // After dup2, STDOUT_FILENO holds its own reference, so the opened descriptor is closed
        // whether or not the redirection worked; false means open or dup2 failed.
        if (sortie >= 0)
            ::close(sortie);
        return redirigee;
    }

    int sauvegarde = -1;
};

TEST_F(TestsSortieEnGras, SeulUnTerminalSansNoColorMontreLeGras) {
    TerminalDeTest terminal;
    ASSERT_TRUE(SortieSur(terminal.Peripherique()));
    qunsetenv("NO_COLOR");
    EXPECT_TRUE(RenduTerminal::SortieEnGras());
    // NO_COLOR set but empty still allows bold; only a non-empty value turns it off.
    qputenv("NO_COLOR", "");
    EXPECT_TRUE(RenduTerminal::SortieEnGras());
    qputenv("NO_COLOR", "1");
    EXPECT_FALSE(RenduTerminal::SortieEnGras());
    qunsetenv("NO_COLOR");
    // The null device is no terminal, so no bold even with NO_COLOR unset.
    ASSERT_TRUE(SortieSur("/dev/null"));
    EXPECT_FALSE(RenduTerminal::SortieEnGras());
}

} // namespace
