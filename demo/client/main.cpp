// client-messagerie: the mail-client stand-in. See ClientMessagerie.h.
//
// Its help and usage messages follow the agent's language rule: --langue for
// the call, else the language kept on the machine, else the system's.
#include "ClientMessagerie.h"
#include "Machine.h"
#include "ReglagesMachine.h"
#include "Traductions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <iostream>
#include <utility>
#include <vector>

namespace {

// Program name used in usage errors and in the --version output.
const char* const kNom = "client-messagerie";
const char* const kVersion = "1.0";
// A start that would take longer is a mistake of the caller, not a slow client.
const int kDelaiMaximal = 60000;

// Language of every message this program prints; set by ChoisisLangue before any text is built.
bool francais = true;

// Both texts are UTF-8; the one matching `francais` is returned.
QString Texte(const char* texteFrancais, const char* texteAnglais) {
    return QString::fromUtf8(francais ? texteFrancais : texteAnglais);
}

// French typography puts a space before a colon: " : " in French, ": " in English.
QString DeuxPoints() {
    return francais ? QStringLiteral(" : ") : QStringLiteral(": ");
}

// "  left part                 description", as the agent's help writes it.
QString Entree(const QString& gauche, const QString& description) {
    // The left part, its two leading spaces included, is padded to 24 characters and never cut: "
    // --application NAME" is 20 long and gets 4 spaces, while a longer one would run straight into
    // its description.
    return (QStringLiteral("  ") + gauche).leftJustified(24) + description + QLatin1Char('\n');
}

// Command names and option names stay the same in both languages; only descriptions and value
// placeholders are translated.
QString Aide() {
    const std::vector<std::pair<const char*, QString>> commandes = {
        {"demarre", Texte("démarre le client (la commande quand il n’y en a pas)",
                          "starts the client (the command when none is given)")},
        {"quitte", Texte("ferme ses fenêtres", "closes its windows")},
        {"active ID", Texte("active le module ID dans chaque profil qui le liste",
                            "enables the add-on ID in every profile that lists it")},
        {"desactive ID", Texte("le désactive", "disables it")},
        {"masque-bouton ID", Texte("retire le bouton du module de la barre de rédaction",
                                   "takes the add-on’s button off the compose toolbar")},
        {"montre-bouton ID", Texte("l’y remet", "puts it back")},
        {"ecrit", Texte("ouvre une fenêtre de rédaction (et le client s’il est fermé) ; le bouton de "
                        "chaque module activé y est placé la première fois",
                        "opens a compose window (and the client when it is closed); the button of "
                        "each enabled add-on is placed there the first time")},
        {"etat", Texte("dit si le client est ouvert et liste les modules de chaque profil",
                       "says whether the client is open and lists each profile’s add-ons")},
    };
    QString texte = Texte("Usage", "Usage") + DeuxPoints() + QString::fromLatin1(kNom) +
                    Texte(" [options] [COMMANDE [ID]]\n\n", " [options] [COMMAND [ID]]\n\n") +
                    Texte("Joue Thunderbird ou Postbox sur une machine.\n\nCommandes :\n",
                          "Plays Thunderbird or Postbox on a machine.\n\nCommands:\n");
    for (const auto& [commande, description] : commandes)
        texte += Entree(QString::fromLatin1(commande), description);
    texte += Texte("\nOptions :\n", "\nOptions:\n");
    texte += Entree(Texte("--machine DOSSIER", "--machine FOLDER"),
                    Texte("le dossier de la machine (sinon la variable VIRELINE_MACHINE)",
                          "the machine folder (else the VIRELINE_MACHINE variable)"));
    texte += Entree(Texte("--application NOM", "--application NAME"),
                    Texte("thunderbird ou postbox", "thunderbird or postbox"));
    texte += Entree(QStringLiteral("--delai MS"),
                    Texte("au démarrage, les nouveaux modules ne sont listés qu’après MS millisecondes "
                          "(comme un vrai client)",
                          "on start, new add-ons are listed only after MS milliseconds (as a real client)"));
    texte += Entree(QStringLiteral("--langue fr|en"),
                    Texte("la langue de cette commande", "the language of this command"));
    texte += Entree(QStringLiteral("-h, --help"), Texte("cette aide", "this help"));
    texte += Entree(QStringLiteral("-v, --version"), Texte("la version du client", "the client’s version"));
    texte += Entree(QStringLiteral("--"), Texte("termine les options", "ends the options"));
    return texte + Texte("\nCodes de sortie : 0 réussite, 1 échec, 2 mauvaise utilisation ou entrée.\n",
                         "\nExit codes: 0 success, 1 failure, 2 bad usage or input.\n");
}

// Every usage error goes to the error output with the program name and a pointer to --help, and
// answers exit code 2.
int MauvaiseUtilisation(const QString& raison) {
    std::cerr << kNom << DeuxPoints().toStdString() << raison.toStdString()
              << Texte(" (voir --help)\n", " (see --help)\n").toStdString();
    return ClientMessagerie::MauvaiseEntree;
}

// Why the parser refused the line: an unknown option, or one whose value is missing.
QString RaisonDuRefus(const QCommandLineParser& analyseur, const QStringList& arguments) {
    // Any other refusal is taken as a missing value, naming the last argument: "client-messagerie
    // --machine" names --machine.
    if (!analyseur.unknownOptionNames().isEmpty())
        return Texte("option inconnue : --", "unknown option: --") + analyseur.unknownOptionNames().first();
    return Texte("l’option %1 attend une valeur", "the option %1 needs a value").arg(arguments.last());
}

// The language of the call: the option, else the machine's kept language, else the system's.
void ChoisisLangue(const QString& option, const QString& dossier) {
    // Only "fr" and "en" are recognised; any other value falls through like no option, so main's
    // later rejection of it already speaks the machine's or system's language.
    int langue = option == QLatin1String("en") ? DLocaleAnglais : DLocaleAucune;
    if (option == QLatin1String("fr"))
        langue = DLocaleFrancais;
    // The kept language is read only when the folder exists; this selects the machine before the
    // command line is checked, and main selects it again later.
    if (langue == DLocaleAucune && !dossier.isEmpty() && QFileInfo(dossier).isDir()) {
        Machine::Choisis(QDir(dossier).absolutePath());
        langue = ReglagesMachine::LangueGardee();
    }
    if (langue == DLocaleAucune)
        langue = Traductions::LangueDuSysteme();
    // Only unset and French give French; every other language gives English.
    francais = langue == DLocaleAucune || langue == DLocaleFrancais;
}

// The command and its add-on identifier, when it takes one.
int Execute(const ClientMessagerie& client, const QStringList& arguments) {
    const QString commande = arguments.value(0, QStringLiteral("demarre"));
    // Commands split into those needing exactly one identifier and those taking none: "active x"
    // has the 2 arguments it needs, "etat x" has 2 where 1 is expected and is refused, and an
    // empty list counts as 1.
    const bool avecModule =
        QStringList{"active", "desactive", "masque-bouton", "montre-bouton"}.contains(commande);
    const bool sansModule = QStringList{"demarre", "quitte", "ecrit", "etat"}.contains(commande);
    if (!avecModule && !sansModule)
        return MauvaiseUtilisation(Texte("commande inconnue : %1", "unknown command: %1").arg(commande));
    // No argument at all is "demarre".
    if (std::max<int>(arguments.size(), 1) != (avecModule ? 2 : 1))
        return MauvaiseUtilisation(
            (avecModule ? Texte("la commande %1 demande un identifiant de module",
                                "the command %1 needs an add-on identifier")
                        : Texte("la commande %1 ne prend pas d’argument", "the command %1 takes no argument"))
                .arg(commande));
    // Empty for commands that take no identifier.
    const QString module = arguments.value(1);
    if (commande == "demarre")
        return client.Demarre();
    if (commande == "quitte")
        return client.Quitte();
    if (commande == "etat")
        return client.Etat();
    if (commande == "ecrit")
        return client.Ecrit();
    if (commande == "active")
        return client.Active(module);
    if (commande == "desactive")
        return client.Desactive(module);
    if (commande == "masque-bouton")
        return client.MasqueBouton(module);
    // Only montre-bouton reaches this line, since the checks above refuse every other name.
    return client.MontreBouton(module);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser analyseur;
    // Single-dash words such as -help or -machine are read as long options, so they work like
    // --help and --machine.
    analyseur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption aide(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    // No option carries a description, since the help text comes from Aide and not from the
    // parser; the third argument only marks the option as taking a value.
    const QCommandLineOption machine(QStringLiteral("machine"), QString(), QStringLiteral("dossier"));
    const QCommandLineOption logiciel(QStringLiteral("application"), QString(),
                                      QStringLiteral("application"));
    const QCommandLineOption langue(QStringLiteral("langue"), QString(), QStringLiteral("langue"));
    const QCommandLineOption delai(QStringLiteral("delai"), QString(), QStringLiteral("ms"));
    analyseur.addOptions({aide, version, machine, logiciel, langue, delai});
    // Parsed first so the language can be chosen even when the line is refused; the machine folder
    // comes from --machine, else from VIRELINE_MACHINE.
    const bool lu = analyseur.parse(application.arguments());
    const QString dossier =
        analyseur.isSet(machine) ? analyseur.value(machine) : qEnvironmentVariable("VIRELINE_MACHINE");
    ChoisisLangue(analyseur.value(langue), dossier);
    if (!lu)
        return MauvaiseUtilisation(RaisonDuRefus(analyseur, application.arguments()));
    // Checked after ChoisisLangue, which treated an unknown value as none.
    if (analyseur.isSet(langue) && analyseur.value(langue) != "fr" && analyseur.value(langue) != "en")
        return MauvaiseUtilisation(Texte("langue inconnue : %1 (fr ou en)", "unknown language: %1 (fr or en)")
                                       .arg(analyseur.value(langue)));
    bool delaiLu = true;
    // Without --delai the delay is 0; "--delai 5s" fails toInt and is refused, as are -1 and
    // 60001.
    const int millisecondes = analyseur.isSet(delai) ? analyseur.value(delai).toInt(&delaiLu) : 0;
    if (!delaiLu || millisecondes < 0 || millisecondes > kDelaiMaximal)
        return MauvaiseUtilisation(Texte("délai invalide : %1 (des millisecondes, de 0 à %2)",
                                         "invalid delay: %1 (milliseconds, from 0 to %2)")
                                       .arg(analyseur.value(delai))
                                       .arg(kDelaiMaximal));
    // Help and version come only after the option values passed their checks, so "--help --delai
    // x" is still refused.
    if (analyseur.isSet(aide)) {
        std::cout << Aide().toStdString();
        return ClientMessagerie::Reussite;
    }
    if (analyseur.isSet(version)) {
        std::cout << kNom << ' ' << kVersion << '\n';
        return ClientMessagerie::Reussite;
    }

    // LogicielMessagerie::Trouve decides which names are known; with no --application given, the
    // error asks for one.
    const LogicielMessagerie* client = LogicielMessagerie::Trouve(analyseur.value(logiciel));
    if (!client)
        return MauvaiseUtilisation(
            analyseur.isSet(logiciel)
                ? Texte("application inconnue : %1", "unknown application: %1").arg(analyseur.value(logiciel))
                : Texte("indiquez --application thunderbird ou postbox",
                        "name --application thunderbird or postbox"));
    if (dossier.isEmpty())
        return MauvaiseUtilisation(Texte("aucune machine : indiquez --machine DOSSIER ou VIRELINE_MACHINE",
                                         "no machine: name --machine FOLDER or VIRELINE_MACHINE"));
    if (!QFileInfo(dossier).isDir())
        return MauvaiseUtilisation(
            Texte("le dossier de la machine n’existe pas : %1", "the machine folder does not exist: %1")
                .arg(dossier));
    // The machine is selected before the command runs.
    Machine::Choisis(dossier);
    // The temporary ClientMessagerie lives until Execute returns, and refers to the
    // LogicielMessagerie that Trouve returned.
    return Execute(ClientMessagerie(*client, std::chrono::milliseconds(millisecondes)),
                   analyseur.positionalArguments());
}
