// The agent's language: every command speaks English with --langue en, read
// against the real catalogues of agent/traductions/en; the choice of the
// language (--langue, then the kept setting, then the system's); --langue keeps
// nothing unless --garder says so.
#include "AgentDeTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {

// One "msgid"/"msgstr" string of a .po file, its lines joined and unescaped.
QString ChaineDuCatalogue(const QString& ligne) {
    // The pattern captures the inside of each double-quoted piece, with backslash escapes allowed,
    // so `msgstr "a" "b"` yields "a" then "b", joined into "ab".
    static const QRegularExpression morceau(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QString texte;
    for (auto it = morceau.globalMatch(ligne); it.hasNext();)
        texte += it.next().captured(1);
    texte.replace(QStringLiteral("\\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return texte.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

// Every French text of the English catalogues and its English text.
std::map<QString, QString> CatalogueAnglais() {
    // Keyed by the French msgid; emplace does not overwrite, so when several .po files hold the
    // same msgid, the first English text read is kept.
    std::map<QString, QString> textes;
    // DOSSIER_AGENT is a macro; without the Subdirectories flag the iterator reads only the .po
    // files directly under traductions/en.
    QDirIterator fichiers(QStringLiteral(DOSSIER_AGENT "/traductions/en"), {"*.po"}, QDir::Files);
    while (fichiers.hasNext()) {
        QFile po(fichiers.next());
        // EXPECT rather than ASSERT, so an unreadable file is reported and the loop goes on with
        // its content read as empty.
        EXPECT_TRUE(po.open(QIODevice::ReadOnly)) << po.fileName().toStdString();
        QString champ, id, chaine;
        // Closes the field gathered so far: a finished msgid becomes the pending id, and a
        // finished msgstr is stored under it. The empty msgid of the .po header is skipped, so the
        // header never enters the map.
        const auto range = [&] {
            if (champ == "msgid")
                id = chaine;
            else if (champ == "msgstr" && !id.isEmpty())
                textes.emplace(id, chaine);
        };
        for (const QString& ligne : QString::fromUtf8(po.readAll()).split('\n')) {
            // A new field line means the previous field's continuation lines are all gathered, so
            // that field is closed before this one starts.
            if (ligne.startsWith("msgid ") || ligne.startsWith("msgstr ")) {
                range();
                // section(' ', 0, 0) is the keyword; section(' ', 1) is everything after the first
                // space, which is the quoted text.
                champ = ligne.section(' ', 0, 0);
                chaine = ChaineDuCatalogue(ligne.section(' ', 1));
            } else if (ligne.startsWith('"')) {
                chaine += ChaineDuCatalogue(ligne);
            }
        }
        // The last msgstr of a file has no following field line to close it, so it is closed here.
        range();
    }
    return textes;
}

// The pieces of the French texts that no English text holds: each is long
// enough to be said only in French.
std::set<QString> MorceauxFrancais() {
    // Splits at %1-style placeholders (a percent and one digit) and at line breaks, so "Le fichier
    // %1 est absent" gives "Le fichier" and "est absent".
    static const QRegularExpression coupure(QStringLiteral("%\\d|\\n"));
    std::set<QString> morceaux;
    for (const auto& [francais, anglais] : CatalogueAnglais()) {
        for (QString morceau : francais.split(coupure)) {
            morceau = morceau.trimmed();
            // Pieces with fewer than three letters (punctuation, a lone short word) could also
            // turn up in English output and would raise false failures, so only pieces of three
            // letters or more are kept.
            int lettres = 0;
            for (const QChar c : morceau)
                lettres += c.isLetter() ? 1 : 0;
            // A piece found inside its own English text, such as a product name, is not
            // French-only and is left out.
            if (lettres >= 3 && !anglais.contains(morceau))
                morceaux.insert(morceau);
        }
    }
    return morceaux;
}

class TestsLangue : public AgentDeTest {
protected:
    void SetUp() override {
        AgentDeTest::SetUp();
        PrepareThunderbird();
    }

    // Reads as an empty string when the settings file is missing, so contains("langue=") is then
    // false.
    QString Reglages() const {
        QFile f(Racine() + "/agent/reglages.ini");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // What `lift postbox` says: an agent text, and a cheap command.
    static const char* const kLeveFrancais;
    static const char* const kLeveAnglais;
};

const char* const TestsLangue::kLeveFrancais = "L’intégration Postbox n’était pas abandonnée.\n";
const char* const TestsLangue::kLeveAnglais = "The Postbox integration was not abandoned.\n";

TEST_F(TestsLangue, ChaqueCommandeParleAnglaisSansUnMotDuCatalogueFrancais) {
    const std::set<QString> francais = MorceauxFrancais();
    // More than 50 pieces shows the catalogues really loaded; with none, every check below would
    // pass without testing anything.
    ASSERT_GT(francais.size(), 50u);
    EcrisRessource("ActivationConnecteurThunderbird_en.md", "Switch the connector on.\n");
    const QString page = Racine() + "/page.html";
    const QString vide = Racine() + "/vide";
    ASSERT_TRUE(QDir().mkpath(vide));
    // Besides working commands and help pages, the list holds refused lines (unknown command or
    // option, extra argument, missing module, machine paths that are empty, a file or absent), so
    // error messages are checked for French too.
    const QStringList commandes[] = {
        {"list"},
        {"list", "--json"},
        {"diagnostic", "--detaille"},
        {"add", "thunderbird", "--non-interactif"},
        {"add", "postbox"},
        {"usage", "thunderbird"},
        {"usage", "thunderbird", "--html", page},
        {"usage", "postbox"},
        {"remove", "thunderbird", "--non-interactif"},
        {"lift", "thunderbird"},
        {"journal", "--derniere-execution"},
        {"journal"},
        {"--help"},
        {"help", "list"},
        {"help", "add"},
        {"remove", "--help"},
        {"help", "diagnostic"},
        {"help", "usage"},
        {"help", "journal"},
        {"help", "lift"},
        {"--version"},
        {"envoie"},
        {"list", "--vite"},
        {"list", "--help=oui"},
        {"add"},
        {"add", "Eudora"},
        {"lift", "postbox", "en-trop"},
        {"list", "--detaille"},
        {"list", "--garder"},
        {"help", "envoie"},
        {"--module", Racine() + "/absent.so", "list"},
        {"--module"},
        {"--machine", vide, "list"},
        {"--machine", Racine() + "/agent/reglages.ini", "list"},
        {"--machine", Racine() + "/nulle-part", "list"},
        {"auxiliaire-eleve"},
    };
    for (const QStringList& commande : commandes) {
        // --langue en comes first on every line, so even lines refused later in parsing are
        // expected to answer in English.
        const Execution execution = Agent(QStringList{"--langue", "en"} + commande);
        SCOPED_TRACE(commande.join(' ').toStdString());
        // Any exit code except -1 is accepted: this test checks language, not success.
        EXPECT_NE(execution.code, -1);
        // The journal's lines are its record, written as they came.
        QStringList lignes;
        // Lines holding a tab are taken as journal records and skipped, since they are shown as
        // stored and need not be in the language of this run.
        for (const QString& ligne : (execution.sortie + execution.erreurs).split('\n')) {
            if (!ligne.contains('\t'))
                lignes << ligne;
        }
        const QString texte = lignes.join('\n');
        // Every command except those naming journal must print something; a journal may print
        // nothing.
        EXPECT_FALSE(texte.trimmed().isEmpty() && !commande.contains("journal"));
        for (const QString& morceau : francais)
            EXPECT_FALSE(texte.contains(morceau)) << morceau.toStdString() << "\n" << texte.toStdString();
        EXPECT_FALSE(texte.contains("XDG_RUNTIME_DIR")) << texte.toStdString();
    }
}

TEST_F(TestsLangue, LeCatalogueTientChaqueTexteMarqueDuCodeAvecSesMarques) {
    const std::map<QString, QString> catalogue = CatalogueAnglais();
    static const QRegularExpression appel(
        QStringLiteral("(?:TexteAgent|A_TRADUIRE|Titre)\\(\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)\\)"));
    static const QRegularExpression litteral(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression marque(QStringLiteral("%\\d"));
    int textes = 0;
    // Scans the .cpp and .h files directly in DOSSIER_AGENT, not its subfolders.
    QDirIterator sources(QStringLiteral(DOSSIER_AGENT), {"*.cpp", "*.h"}, QDir::Files);
    while (sources.hasNext()) {
        QFile source(sources.next());
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QString code = QString::fromUtf8(source.readAll());
        for (auto it = appel.globalMatch(code); it.hasNext();) {
            QString francais;
            for (auto l = litteral.globalMatch(it.next().captured(1)); l.hasNext();)
                francais += l.next().captured(1);
            ++textes;
            const auto entree = catalogue.find(francais);
            // A missing text fails and moves on to the next one, so a single run reports every
            // missing text.
            if (entree == catalogue.end()) {
                ADD_FAILURE() << "absent du catalogue : " << francais.toStdString() << " ("
                              << source.fileName().toStdString() << ")";
                continue;
            }
            QStringList marquesFrancaises, marquesAnglaises;
            for (auto m = marque.globalMatch(francais); m.hasNext();)
                marquesFrancaises << m.next().captured();
            for (auto m = marque.globalMatch(entree->second); m.hasNext();)
                marquesAnglaises << m.next().captured();
            // Sorting lets a translation reorder its placeholders ("%1 … %2" against "%2 … %1"
            // still match), while a dropped, extra or duplicated placeholder fails.
            marquesFrancaises.sort();
            marquesAnglaises.sort();
            EXPECT_EQ(marquesAnglaises, marquesFrancaises) << francais.toStdString();
        }
    }
    // More than 100 texts found shows the call pattern still matches the sources; otherwise the
    // loop would check nothing.
    EXPECT_GT(textes, 100);
}

TEST_F(TestsLangue, LOptionPasseAvantLeReglageQuiPasseAvantLeSysteme) {
    struct Cas {
        const char* nom;
        const char* langueGardee; // empty: none kept
        // The only environment variables the agent's process gets for this case.
        QMap<QString, QString> systeme;
        QStringList option;
        const char* attendu;
    };
    // Per this table, LANG=C falls back to French, and any non-French system language, German
    // included, gives English.
    const Cas cas[] = {
        {"rien de dit : français", "", {}, {}, kLeveFrancais},
        {"système C : français", "", {{"LANG", "C.UTF-8"}}, {}, kLeveFrancais},
        {"système anglais", "", {{"LANG", "en_US.UTF-8"}}, {}, kLeveAnglais},
        {"système allemand : anglais", "", {{"LANG", "de_DE.UTF-8"}}, {}, kLeveAnglais},
        {"LC_ALL passe avant LANG",
         "",
         {{"LANG", "en_GB.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}},
         {},
         kLeveFrancais},
        {"LC_MESSAGES passe avant LANG",
         "",
         {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "en_US"}},
         {},
         kLeveAnglais},
        {"réglage anglais, système français", "3", {{"LANG", "fr_FR.UTF-8"}}, {}, kLeveAnglais},
        {"réglage français, système anglais", "1", {{"LANG", "en_US.UTF-8"}}, {}, kLeveFrancais},
        {"réglage anglais canadien", "2", {}, {}, kLeveAnglais},
        {"option française, réglage anglais",
         "3",
         {{"LANG", "en_US.UTF-8"}},
         {"--langue", "fr"},
         kLeveFrancais},
        {"option anglaise, réglage français",
         "1",
         {{"LANG", "fr_FR.UTF-8"}},
         {"--langue", "en"},
         kLeveAnglais},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Removed before each case so a setting written by an earlier case does not carry over.
        QFile::remove(Racine() + "/agent/reglages.ini");
        if (c.langueGardee[0] != '\0') {
            ASSERT_TRUE(QDir().mkpath(Racine() + "/agent"));
            QFile f(Racine() + "/agent/reglages.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("[agent]\nlangue=") + c.langueGardee + "\n");
        }
        // A default-constructed QProcessEnvironment is empty, so no LANG or LC_* of the machine
        // running the tests reaches the agent.
        QProcessEnvironment systeme;
        for (auto it = c.systeme.begin(); it != c.systeme.end(); ++it)
            systeme.insert(it.key(), it.value());
        // The machine folder and module are passed explicitly, and the case's option comes before
        // the command, as a user would write it.
        const Execution execution =
            AgentTelQuel(QStringList{"--machine", Racine(), "--module", Binaire("libZarozezThunderbird.so")} +
                             c.option + QStringList{"lift", "postbox"},
                         systeme);
        EXPECT_EQ(execution.code, 0) << execution.erreurs.toStdString();
        // The whole output is compared exactly, so it must be the single line of the expected
        // language.
        EXPECT_EQ(execution.sortie, QString::fromUtf8(c.attendu));
    }
}

TEST_F(TestsLangue, LaLangueNEstGardeeQuAvecGarder) {
    ASSERT_TRUE(QDir().mkpath(Racine() + "/agent"));
    QFile f(Racine() + "/agent/reglages.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Per the previous test's cases, a kept langue=1 speaks French.
    f.write("[agent]\nlangue=1\n");
    f.close();

    // Neither the journal nor the help write anything: the file stays as it was.
    for (const QStringList& commande :
         {QStringList{"journal"}, QStringList{"--help"}, QStringList{"--version"}}) {
        const QString avant = Reglages();
        EXPECT_EQ(Agent(QStringList{"--langue", "en"} + commande).code, 0);
        EXPECT_EQ(Reglages(), avant) << commande.join(' ').toStdString();
    }
    // The commands that drive the module only mark where their journal begins.
    for (const QStringList& commande :
         {QStringList{"list"}, QStringList{"usage", "thunderbird"}, QStringList{"lift", "postbox"}}) {
        // Exit codes are not checked here; only that the kept setting still reads langue=1
        // afterwards.
        Agent(QStringList{"--langue", "en"} + commande);
        EXPECT_TRUE(Reglages().contains("langue=1\n")) << commande.join(' ').toStdString();
    }
    // Without an option the kept French setting still rules, so none of the --langue en runs above
    // changed it.
    EXPECT_EQ(Agent({"lift", "postbox"}).sortie, QString::fromUtf8(kLeveFrancais));

    // With --garder the choice is written (langue=3), and the next run without an option speaks
    // English.
    const Execution gardee = Agent({"--langue", "en", "--garder", "lift", "postbox"});
    EXPECT_EQ(gardee.sortie, QString::fromUtf8(kLeveAnglais));
    EXPECT_TRUE(Reglages().contains("langue=3\n")) << Reglages().toStdString();
    EXPECT_EQ(Agent({"lift", "postbox"}).sortie, QString::fromUtf8(kLeveAnglais));

    // Refused before anything: nothing is kept either.
    EXPECT_EQ(Agent({"--langue", "fr", "--garder", "lift", "eudora"}).code, 2);
    EXPECT_TRUE(Reglages().contains("langue=3\n"));
    // Unlike a plain journal run, --garder with journal does write the choice: French is kept as
    // langue=1.
    EXPECT_EQ(Agent({"--langue", "fr", "--garder", "journal"}).code, 0);
    EXPECT_TRUE(Reglages().contains("langue=1\n"));
}

TEST_F(TestsLangue, LeModuleParleLaLangueDeLAppelSansQuElleSoitGardee) {
    const Execution anglais = Agent({"--langue", "en", "list"});
    ASSERT_EQ(anglais.code, 0) << anglais.erreurs.toStdString();
    EXPECT_TRUE(anglais.sortie.contains("Thunderbird (Thunderbird.Multiversions.x86)\n"))
        << anglais.sortie.toStdString();
    // No settings file is written by a plain --langue run, so Reglages() is empty.
    EXPECT_FALSE(Reglages().contains("langue="));
    const Execution diagnostic = Agent({"--langue", "en", "diagnostic"});
    // The module's own text follows the call's language too: "Software present: True" in English,
    // "Logiciel présent : Vrai" without the option.
    EXPECT_TRUE(diagnostic.sortie.contains("  Software present: True\n")) << diagnostic.sortie.toStdString();
    const Execution francais = Agent({"diagnostic"});
    EXPECT_TRUE(francais.sortie.contains("  Logiciel présent : Vrai\n")) << francais.sortie.toStdString();
}

} // namespace
