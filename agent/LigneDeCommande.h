#pragma once
// The agent's command line: global options, one command, its application and its
// own options. Anything else is bad usage (ErreurAgent, exit code 2).

#include <QString>
#include <QStringList>

class LigneDeCommande {
public:
    // Throws ErreurAgent for an unknown command or option, a missing or extra
    // argument, or an option that the command does not take.
    static LigneDeCommande Analyse(const QStringList& arguments);

    // The help of a command, or the general help when `commande` is empty.
    static QString Aide(const QString& commande);

    // Empty with --help alone.
    QString commande;
    QString application;
    bool aide = false;

    // Global options; empty when not given.
    QString machine;
    QString langue;
    QString module;

    // Options of the commands.
    bool nonInteractif = false;
    bool detaille = false;
    bool derniereExecution = false;
    bool json = false;
    QString fichierHtml;

private:
    void LisOption(const QString& option, const QString& valeur, bool& valeurPrise);
    void Verifie() const;
};
