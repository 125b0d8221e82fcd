#pragma once
// The agent's command line, read by QCommandLineParser: global options, one
// command, its application and its own options, in any order; "--" ends the
// options. Anything else is bad usage (ErreurAgent, exit code 2). Its help is in
// the agent's language.

#include <QString>
#include <QStringList>

class LigneDeCommande {
public:
    // Throws ErreurAgent for an unknown command or option, a missing or extra
    // argument, a missing value, or an option that the command does not take.
    static LigneDeCommande Analyse(const QStringList& arguments);

    // What could be read of the line, even one that Analyse refuses: the
    // language and the machine are needed before the line is checked, to say
    // what is wrong with it in the right language. Never throws; a language
    // other than fr and en is left empty.
    static LigneDeCommande Apercu(const QStringList& arguments);

    // The help of a command, or the general help when `commande` is empty or
    // names no command.
    static QString Aide(const QString& commande);
    // "vireline-agent 11.0" and a line feed.
    static QString Version();

    // The command; empty with --help or help alone. With "help COMMANDE" or
    // "COMMANDE --help", the command whose help is asked, and `aide`.
    QString commande;
    QString application;
    bool aide = false;
    bool version = false;

    // Global options; empty when not given.
    QString machine;
    // "fr" or "en".
    QString langue;
    // --garder: the language is kept in the agent's settings.
    bool garder = false;
    QString module;

    // Options of the commands.
    bool nonInteractif = false;
    bool detaille = false;
    bool derniereExecution = false;
    bool json = false;
    QString fichierHtml;

private:
    void Verifie() const;
};
