/*
 * Describes the agent's options and commands in static tables that both the parsing and the help
 * use. Analyse runs QCommandLineParser, puts a refusal into the agent's words, reads the fields
 * with Lis, then checks with Verifie that the options suit the command. Apercu reads the same
 * fields without checks and never throws from them. Aide builds help text wrapped to 80 columns
 * from the same tables, so each option is described once and listed under every command that names
 * it.
 */
#include "LigneDeCommande.h"

#include "ErreurAgent.h"
#include "TexteAgent.h"
#include "VersionAgent.h"

#include <QCommandLineParser>
#include <vector>

namespace {

// A `valeur` that is not null means the option takes a value; RaisonDuRefus relies on this, and
// Analyseur passes it to the parser.
struct Option {
    // Its names without dashes: one letter is written "-h", a word "--help".
    QStringList noms;
    // The name of its value, as the help writes it; null for an option without value.
    const char* valeur;
    // Null for the options of commands, which OptionDeCommande describes instead. Each text goes
    // through TexteAgent only when it is printed.
    const char* description;
};

// An option that a command takes, described for that command.
struct OptionDeCommande {
    // It has to be one of the names in the option tables, because the help dereferences
    // TrouveOption's result for it.
    QString nom;
    const char* description;
};

struct Commande {
    QString nom;
    // What follows the name in its usage line, beside its options.
    const char* arguments;
    // It is written in lower case with no final stop; AideCommande capitalises its first letter
    // and adds the stop.
    const char* resume;
    // A paragraph after the summary; null when the summary says it all.
    const char* details;
    std::vector<OptionDeCommande> options;
    // It takes an application's name.
    bool application = false;
    // Started by the agent itself, not listed in the help.
    bool cachee = false;
};

// These make the "Options globales" section of every help page, in this order.
const std::vector<Option>& OptionsGlobales() {
    static const std::vector<Option> options = {
        {{"machine"},
         A_TRADUIRE("DOSSIER"),
         A_TRADUIRE("le dossier de la machine (sinon la variable VIRELINE_MACHINE, sinon la machine de "
                    "démonstration) ; il doit tenir un registre/ ou un machine.ini")},
        {{"langue"}, "fr|en", A_TRADUIRE("la langue de cette commande")},
        {{"garder"},
         nullptr,
         A_TRADUIRE("avec --langue : garde aussi la langue dans les réglages de l’agent, pour les "
                    "commandes suivantes")},
        {{"module"},
         A_TRADUIRE("CHEMIN"),
         A_TRADUIRE("le module à charger (par défaut libZarozezThunderbird.so à côté du programme)")},
        {{"h", "help"}, nullptr, A_TRADUIRE("cette aide ; avec une commande, l’aide de la commande")},
        {{"v", "version"}, nullptr, A_TRADUIRE("la version de l’agent")},
    };
    return options;
}

// The options that belong to commands: each is described where a command takes it.
const std::vector<Option>& OptionsDesCommandes() {
    // They are given to the parser like the global ones, so any command line may hold them.
    // Verifie then refuses each one that the chosen command does not list.
    static const std::vector<Option> options = {
        {{"non-interactif"}, nullptr, nullptr},     {{"detaille"}, nullptr, nullptr},
        {{"derniere-execution"}, nullptr, nullptr}, {{"json"}, nullptr, nullptr},
        {{"html"}, A_TRADUIRE("FICHIER"), nullptr},
    };
    return options;
}

// Shared by add and remove, so their --non-interactif descriptions read the same.
const char* const kNonInteractif =
    A_TRADUIRE("s’arrête à la première étape qui attend l’utilisateur, affiche ses directives et sort avec "
               "le code 1 (de même quand l’entrée n’est pas un terminal)");

const std::vector<Commande>& Commandes() {
    // The order here is the order of the general help. The last entry is hidden: it is not listed,
    // Verifie calls it unknown under --help, and Aide answers general help for it.
    static const std::vector<Commande> commandes = {
        {"list",
         "",
         A_TRADUIRE("liste les intégrations et leur état"),
         A_TRADUIRE("Pour chaque intégration du module : son état (logiciel absent, version non prise en "
                    "charge, connecteur non ajouté, ajout à terminer, mise à jour disponible, connecteur "
                    "ajouté, intégration abandonnée), la commande à lancer ensuite, puis l’emplacement et la "
                    "version du logiciel, la compatibilité et les versions du connecteur."),
         {{"json",
           A_TRADUIRE("la liste en un document JSON pour les outils de déploiement (voir le README)")}}},
        {"add",
         "",
         A_TRADUIRE("ajoute le connecteur à une application"),
         A_TRADUIRE(
             "Effectue les étapes d’ajout une à une. Quand une étape attend l’utilisateur, affiche ses "
             "directives et ses boutons et demande quoi faire."),
         {{"non-interactif", kNonInteractif},
          {"html", A_TRADUIRE("écrit aussi dans FICHIER, en HTML, les directives des étapes qui attendent "
                              "l’utilisateur")}},
         true},
        {"remove",
         "",
         A_TRADUIRE("retire le connecteur d’une application"),
         A_TRADUIRE("Effectue les étapes de retrait une à une, comme add."),
         {{"non-interactif", kNonInteractif},
          {"html", A_TRADUIRE("écrit aussi dans FICHIER, en HTML, les directives des étapes qui attendent "
                              "l’utilisateur")}},
         true},
        {"diagnostic",
         "",
         A_TRADUIRE("affiche le diagnostic de chaque intégration"),
         A_TRADUIRE(
             "Propriétés puis lignes du diagnostic de chaque intégration, et le dossier où les fichiers du "
             "diagnostic sont rassemblés. Chaque logiciel a deux blocs : le logiciel installé, quelle que "
             "soit sa version, puis le connecteur, pour les versions prises en charge."),
         {{"detaille", A_TRADUIRE("diagnostic détaillé (avec les réglages de l’agent dans le registre)")},
          {"json",
           A_TRADUIRE("le diagnostic en un document JSON pour les outils de déploiement (voir le README)")}}},
        {"usage",
         "",
         A_TRADUIRE("affiche la page d’utilisation du connecteur"),
         A_TRADUIRE("Affiche le sommaire et le texte de la page d’utilisation."),
         {{"html", A_TRADUIRE("écrit la page en HTML dans FICHIER, images comprises, avec un sommaire à "
                              "liens")}},
         true},
        {"journal",
         "",
         A_TRADUIRE("affiche le journal de l’agent"),
         nullptr,
         {{"derniere-execution", A_TRADUIRE("seulement les lignes de la dernière commande de l’agent")}}},
        {"lift",
         "",
         A_TRADUIRE("lève l’abandon d’une intégration"),
         A_TRADUIRE("Une intégration abandonnée après une exécution interrompue redevient utilisable."),
         {},
         true},
        {"restore",
         "",
         A_TRADUIRE("remet la dernière copie saine de chaque fichier abîmé de la machine"),
         A_TRADUIRE("Chaque ruche du registre et chaque fichier de l’agent (pseudo-préférences, réglages, "
                    "bureau) est gardé, après chaque écriture, en une copie sous copies/ dans le dossier de "
                    "la machine. Un fichier vide, tronqué ou illisible est remplacé par sa copie quand elle "
                    "est saine ; la commande dit ce qu’elle a remis, et sort avec le code 1 quand un fichier "
                    "abîmé n’a pas de copie saine."),
         {}},
        {"help",
         A_TRADUIRE("[COMMANDE]"),
         A_TRADUIRE("affiche l’aide générale, ou celle d’une commande"),
         nullptr,
         {}},
        {"auxiliaire-eleve", "", "", nullptr, {}, false, true},
    };
    return commandes;
}

const Commande* TrouveCommande(const QString& nom) {
    // A linear search by exact, case-sensitive name; "Add" is not found.
    for (const Commande& c : Commandes()) {
        if (c.nom == nom)
            return &c;
    }
    return nullptr;
}

const Option* TrouveOption(const QString& nom) {
    // The global table is searched first, and the first option holding the name wins.
    for (const auto* liste : {&OptionsGlobales(), &OptionsDesCommandes()}) {
        for (const Option& o : *liste) {
            if (o.noms.contains(nom))
                return &o;
        }
    }
    return nullptr;
}

QString Tiret(const QString& nom) {
    // One letter takes one dash and a word two: "h" gives "-h", "machine" gives "--machine".
    return (nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom;
}

// --- Reading -------------------------------------------------------------

QStringList AvecProgramme(const QStringList& arguments) {
    // The parser drops its first argument as the program's name, so the name is added to keep the
    // real first argument.
    return QStringList{QString::fromLatin1(kNomAgent)} + arguments;
}

// The parser of the agent's options. A single dash also takes a word ("-machine").
struct Analyseur {
    QCommandLineParser parseur;
    bool lu = false;

    explicit Analyseur(const QStringList& arguments) {
        // A single dash with a word is read as a long option, so "-machine x" equals "--machine
        // x". "-hv" is therefore one unknown option, not two flags.
        parseur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // Options may follow the positional arguments, as in "add APP --non-interactif".
        parseur.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
        for (const auto* liste : {&OptionsGlobales(), &OptionsDesCommandes()}) {
            for (const Option& o : *liste)
                parseur.addOption(QCommandLineOption(
                    o.noms, QString(), o.valeur != nullptr ? QStringLiteral("valeur") : QString()));
        }
        // parse, unlike process, neither prints nor exits on an error or on --help; failure is
        // left to Analyse.
        lu = parseur.parse(AvecProgramme(arguments));
    }
};

// The arguments before "--", where options are.
QStringList AvantLaFinDesOptions(const QStringList& arguments) {
    const int fin = arguments.indexOf(QStringLiteral("--"));
    // "--" itself is dropped: ["--json", "--", "-x"] gives ["--json"].
    return fin < 0 ? arguments : QStringList(arguments.mid(0, fin));
}

// The option that an argument names ("--machine=x" names "machine"); empty for
// an argument that is no option.
QString NomDOption(const QString& argument) {
    // A lone "-" is not an option. "--machine=x" names "machine", and "-h" names "h".
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
        return {};
    return argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
}

// Why the parser refused the line, in the agent's words.
QString RaisonDuRefus(const QStringList& arguments, const QCommandLineParser& parseur) {
    const QStringList options = AvantLaFinDesOptions(arguments);
    const QStringList inconnues = parseur.unknownOptionNames();
    // The unknown option is shown as the user typed it, without its value: "--foo=1" gives "--foo"
    // and "-foo" stays "-foo". Only when no argument matches is the dashed form built.
    if (!inconnues.isEmpty()) {
        for (const QString& argument : options) {
            if (NomDOption(argument) == inconnues.first())
                return TexteAgent("option inconnue : %1").arg(argument.section(QLatin1Char('='), 0, 0));
        }
        return TexteAgent("option inconnue : %1").arg(Tiret(inconnues.first()));
    }
    for (int i = 0; i < options.size(); ++i) {
        const Option* option = TrouveOption(NomDOption(options[i]));
        if (option == nullptr)
            continue;
        // `egal` tells whether the value was given after "=" in the same argument.
        const bool egal = options[i].contains(QLatin1Char('='));
        if (option->valeur == nullptr && egal)
            return TexteAgent("l’option %1 ne prend pas de valeur")
                .arg(options[i].section(QLatin1Char('='), 0, 0));
        // An option that needs a value, appearing with no "=", gets its value from the next
        // argument; when there is none, the message names the option.
        if (option->valeur != nullptr && !egal && ++i >= arguments.size())
            return TexteAgent("l’option %1 attend une valeur").arg(options[i - 1]);
    }
    // Any other refusal keeps the parser's own text.
    return parseur.errorText();
}

// The value of an option, or empty. A value that looks like an option was not
// meant for it ("--machine --langue fr"), unless it was given after "=".
QString Valeur(const QCommandLineParser& parseur, const QStringList& arguments, const QString& nom,
               bool verifiee) {
    // An option that was not given yields an empty value, never an error.
    if (!parseur.isSet(nom))
        return {};
    const QString valeur = parseur.value(nom);
    if (!verifiee)
        return valeur;
    bool apresEgal = false;
    // Only a "=" form of this option decides, and it counts only when its text after the first "="
    // equals the value the parser kept. So "--machine=-d" is accepted and "--machine -d" is
    // refused.
    for (const QString& argument : AvantLaFinDesOptions(arguments)) {
        if (NomDOption(argument) == nom && argument.contains(QLatin1Char('=')))
            apresEgal = argument.section(QLatin1Char('='), 1) == valeur;
    }
    // An empty value, as in "--machine=", is refused. A lone "-" is accepted as a value.
    if (valeur.isEmpty() ||
        (!apresEgal && valeur.startsWith(QLatin1Char('-')) && valeur != QLatin1String("-")))
        throw ErreurAgent(TexteAgent("l’option %1 attend une valeur").arg(Tiret(nom)).toStdString());
    return valeur;
}

// The fields that the parser gives. With `verifiee`, throws ErreurAgent for a
// bad value or a positional argument too many.
LigneDeCommande Lis(const QCommandLineParser& parseur, const QStringList& arguments, bool verifiee) {
    LigneDeCommande ligne;
    ligne.machine = Valeur(parseur, arguments, QStringLiteral("machine"), verifiee);
    ligne.module = Valeur(parseur, arguments, QStringLiteral("module"), verifiee);
    ligne.fichierHtml = Valeur(parseur, arguments, QStringLiteral("html"), verifiee);
    // The language is read through Valeur, so it is checked the same way. In Apercu an unknown
    // value such as "de" just leaves `langue` empty.
    const QString langue = Valeur(parseur, arguments, QStringLiteral("langue"), verifiee);
    // The match is exact, so "FR" is refused when checked.
    if (langue == QLatin1String("fr") || langue == QLatin1String("en"))
        ligne.langue = langue;
    else if (verifiee && parseur.isSet(QStringLiteral("langue")))
        throw ErreurAgent(TexteAgent("langue inconnue : %1 (fr ou en)").arg(langue).toStdString());
    ligne.garder = parseur.isSet(QStringLiteral("garder"));
    ligne.aide = parseur.isSet(QStringLiteral("help"));
    ligne.version = parseur.isSet(QStringLiteral("version"));
    ligne.nonInteractif = parseur.isSet(QStringLiteral("non-interactif"));
    ligne.detaille = parseur.isSet(QStringLiteral("detaille"));
    ligne.derniereExecution = parseur.isSet(QStringLiteral("derniere-execution"));
    ligne.json = parseur.isSet(QStringLiteral("json"));

    // "help COMMANDE" is "COMMANDE --help".
    QStringList positionnels = parseur.positionalArguments();
    // "help add" sets `aide` and the command "add", and never takes an application. So in "help
    // add X" the X is left over and refused as one argument too many.
    const bool commandeAide = !positionnels.isEmpty() && positionnels.first() == QLatin1String("help");
    if (commandeAide) {
        positionnels.removeFirst();
        ligne.aide = true;
    }
    if (!positionnels.isEmpty())
        ligne.commande = positionnels.takeFirst();
    if (!commandeAide && !positionnels.isEmpty())
        ligne.application = positionnels.takeFirst();
    if (verifiee && !positionnels.isEmpty())
        throw ErreurAgent(TexteAgent("argument de trop : %1").arg(positionnels.first()).toStdString());
    return ligne;
}

// --- Help ----------------------------------------------------------------

constexpr int kLargeur = 80;
// Descriptions start at column 24, which leaves them 56 of the 80 columns.
constexpr int kColonne = 24;

// The text cut at spaces into lines of at most `largeur` characters.
QStringList Coupe(const QString& texte, int largeur) {
    QStringList lignes;
    QString ligne;
    // Splitting skips empty parts, so runs of spaces fold into one. A word longer than the width
    // stands alone on its line and is never cut.
    for (const QString& mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // With width 10, "aaaa bbbb cc" gives "aaaa bbbb" (9 characters); adding " cc" would make
        // 12, so "cc" starts the next line.
        if (!ligne.isEmpty() && ligne.size() + 1 + mot.size() > largeur) {
            lignes << ligne;
            ligne.clear();
        }
        ligne += (ligne.isEmpty() ? QString() : QStringLiteral(" ")) + mot;
    }
    // Empty text still gives one empty line, so Entree always ends with a line feed.
    if (!ligne.isEmpty() || lignes.isEmpty())
        lignes << ligne;
    return lignes;
}

QString Paragraphe(const QString& texte) {
    return Coupe(texte, kLargeur).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// "  left part           description", the description in its own column, on
// the next line when the left part takes the column's room.
QString Entree(const QString& gauche, const QString& description) {
    const QString marge(kColonne, QLatin1Char(' '));
    const QStringList lignes = Coupe(description, kLargeur - kColonne);
    QString texte = QStringLiteral("  ") + gauche;
    // The description moves to the next line only when "  " plus the left part plus two spaces
    // passes 24. "--derniere-execution" makes 22 + 2 = 24 and so is padded, leaving exactly two
    // spaces before its description.
    if (texte.size() + 2 > kColonne)
        texte += QLatin1Char('\n') + marge;
    else
        texte = texte.leftJustified(kColonne);
    // Every further line of the description is indented to column 24.
    return texte + lignes.join(QLatin1Char('\n') + marge) + QLatin1Char('\n');
}

QString Titre(const char* titre) {
    return TexteAgent(titre) + QLatin1Char('\n');
}

QString OptionEcrite(const Option& option) {
    // {"h", "help"} gives "-h, --help", and an option with a value adds its translated value name,
    // as in "--machine DOSSIER".
    QStringList noms;
    for (const QString& nom : option.noms)
        noms << Tiret(nom);
    QString texte = noms.join(QStringLiteral(", "));
    if (option.valeur != nullptr)
        texte += QLatin1Char(' ') + TexteAgent(option.valeur);
    return texte;
}

QString ArgumentsDe(const Commande& c) {
    QString texte = c.nom;
    if (c.application)
        texte += QStringLiteral(" APPLICATION");
    // APPLICATION comes before the command's own arguments; only help has any here, giving "help
    // [COMMANDE]".
    if (c.arguments[0] != '\0')
        texte += QLatin1Char(' ') + TexteAgent(c.arguments);
    return texte;
}

QString Usage(const QString& synopsis) {
    return TexteAgent("Usage : %1").arg(QString::fromLatin1(kNomAgent) + QLatin1Char(' ') + synopsis) +
           QLatin1Char('\n');
}

QString FinDeLAide() {
    QString texte = QLatin1Char('\n') + Titre("Options globales :");
    for (const Option& option : OptionsGlobales())
        texte += Entree(OptionEcrite(option), TexteAgent(option.description));
    // "--" has no entry in the option tables, so it is added here by hand.
    texte += Entree(QStringLiteral("--"), TexteAgent("termine les options : ce qui suit n’est qu’arguments"));
    texte += QLatin1Char('\n') +
             Paragraphe(TexteAgent("Langue : celle de --langue, sinon celle gardée dans les réglages de "
                                   "l’agent (--langue … --garder), sinon celle du système (LC_ALL, "
                                   "LC_MESSAGES, LANG) : français pour fr…, anglais pour toute autre langue, "
                                   "français quand aucune n’est dite (C, POSIX)."));
    texte += QLatin1Char('\n') +
             Paragraphe(TexteAgent("Codes de sortie : 0 réussite, 1 exécution inachevée, 2 usage ou entrée "
                                   "incorrects (dont un dossier qui n’est pas une machine), ou machine tenue "
                                   "plus de 5 s par une autre commande de l’agent (une seule à la fois par "
                                   "machine)."));
    return texte;
}

QString AideCommande(const Commande& c) {
    // Each of the command's options is shown in brackets, as in "[options] add APPLICATION
    // [--non-interactif] [--html FICHIER]".
    QString synopsis = TexteAgent("[options]") + QLatin1Char(' ') + ArgumentsDe(c);
    for (const OptionDeCommande& o : c.options) {
        const Option* option = TrouveOption(o.nom);
        synopsis += QStringLiteral(" [") + OptionEcrite(*option) + QLatin1Char(']');
    }
    QString texte = Usage(synopsis) + QLatin1Char('\n');
    QString resume = TexteAgent(c.resume);
    // Only the first character is upper-cased, to start the sentence.
    resume[0] = resume[0].toUpper();
    texte += Paragraphe(resume + QLatin1Char('.'));
    if (c.details != nullptr)
        texte += Paragraphe(TexteAgent(c.details));
    if (c.application) {
        texte += QLatin1Char('\n') + Titre("Arguments :");
        texte +=
            Entree(QStringLiteral("APPLICATION"),
                   TexteAgent("le nom d’application d’une intégration (Thunderbird, Postbox), sans tenir "
                              "compte de la casse"));
    }
    if (!c.options.empty()) {
        texte += QLatin1Char('\n') + Titre("Options de la commande :");
        for (const OptionDeCommande& o : c.options)
            texte += Entree(OptionEcrite(*TrouveOption(o.nom)), TexteAgent(o.description));
    }
    return texte + FinDeLAide();
}

QString AideGenerale() {
    QString texte = Usage(TexteAgent("[options] COMMANDE [arguments]")) + QLatin1Char('\n');
    texte +=
        Paragraphe(TexteAgent("Ajoute aux logiciels de courriel le connecteur Brevalto, et l’en retire, à "
                              "l’aide du module de connecteur."));
    texte += QLatin1Char('\n') + Titre("Commandes :");
    for (const Commande& c : Commandes()) {
        // Hidden commands are left out of this list.
        if (!c.cachee)
            texte += Entree(ArgumentsDe(c), TexteAgent(c.resume));
    }
    texte += QLatin1Char('\n') +
             Paragraphe(TexteAgent("Les options de chaque commande : vireline-agent help COMMANDE"));
    return texte + FinDeLAide();
}

} // namespace

// Errors come in this order: the parser's refusal, then bad values or extra positional arguments
// from Lis, then the option and command checks of Verifie.
LigneDeCommande LigneDeCommande::Analyse(const QStringList& arguments) {
    const Analyseur analyseur(arguments);
    if (!analyseur.lu)
        throw ErreurAgent(RaisonDuRefus(arguments, analyseur.parseur).toStdString());
    const LigneDeCommande ligne = Lis(analyseur.parseur, arguments, true);
    ligne.Verifie();
    return ligne;
}

LigneDeCommande LigneDeCommande::Apercu(const QStringList& arguments) {
    // Whether the parse succeeded is ignored. The fields are whatever the parser gathered, and
    // since Lis runs unchecked, none of its checks can throw.
    const Analyseur analyseur(arguments);
    return Lis(analyseur.parseur, arguments, false);
}

void LigneDeCommande::Verifie() const {
    // --garder only keeps a language, so it needs --langue on the same line.
    if (garder && langue.isEmpty())
        throw ErreurAgent(TexteAgent("l’option --garder ne va qu’avec --langue").toStdString());
    // --version without --help skips every later check, so even "--version add" is accepted.
    if (version && !aide)
        return;
    // With no command, --help alone is enough for the general help.
    if (commande.isEmpty()) {
        if (aide)
            return;
        throw ErreurAgent(TexteAgent("aucune commande n’est donnée").toStdString());
    }
    const Commande* c = TrouveCommande(commande);
    // A hidden command asked about with --help is reported as unknown, like a misspelt one.
    if (c == nullptr || (aide && c->cachee))
        throw ErreurAgent(TexteAgent("commande inconnue : %1").arg(commande).toStdString());
    // Only the options that belong to commands are checked here; global options suit every
    // command. --html counts as given when its file is not empty.
    const std::pair<bool, QString> propres[] = {{nonInteractif, "non-interactif"},
                                                {detaille, "detaille"},
                                                {derniereExecution, "derniere-execution"},
                                                {json, "json"},
                                                {!fichierHtml.isEmpty(), "html"}};
    for (const auto& [donnee, nom] : propres) {
        bool prise = false;
        for (const OptionDeCommande& o : c->options)
            prise = prise || o.nom == nom;
        if (donnee && !prise)
            throw ErreurAgent(TexteAgent("la commande %1 ne prend pas l’option %2")
                                  .arg(commande, Tiret(nom))
                                  .toStdString());
    }
    // With --help, the application argument is neither required nor refused.
    if (aide)
        return;
    if (c->application && application.isEmpty())
        throw ErreurAgent(
            TexteAgent("la commande %1 attend le nom d’une application").arg(commande).toStdString());
    if (!c->application && !application.isEmpty())
        throw ErreurAgent(TexteAgent("argument de trop : %1").arg(application).toStdString());
}

QString LigneDeCommande::Aide(const QString& commande) {
    // An unknown or hidden command, or "help" itself, gets the general help.
    const Commande* c = commande.isEmpty() ? nullptr : TrouveCommande(commande);
    if (c != nullptr && !c->cachee && c->nom != QLatin1String("help"))
        return AideCommande(*c);
    return AideGenerale();
}

QString LigneDeCommande::Version() {
    return QString::fromLatin1(kNomAgent) + QLatin1Char(' ') + QString::fromLatin1(kVersionAgent) +
           QLatin1Char('\n');
}
