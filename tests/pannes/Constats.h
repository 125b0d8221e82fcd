#pragma once
// What the sweep checks on a machine folder once a command has run on it with
// one failed call: the stores still whole and holding the fixture's sentinels,
// no temporary file left beside them, every step said done leaving its mark on
// disk, and the files the command's goal needs.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

enum class Commande { Ajout, Retrait, Levee };

struct Scenario {
    Commande commande;
    // "add", "remove" or "lift", as the agent's command.
    QString nom;
    // The agent's arguments, without the language.
    QStringList arguments;
    // The machine each run starts from a fresh copy of.
    QString depart;
};

// What the fixture and a clean add teach about the machine.
struct Reference {
    QString application;
    // The integration's identifier, as in the run markers ("Thunderbird.Multiversions.x86").
    QString identifiant;
    // The Windows path that the native-messaging registration names.
    QString manifeste;
    // The connector packages the agent carries.
    QList<QByteArray> paquets;
};

namespace Constats {

// The sentinels the fixture lays, which no command has reason to touch.
extern const char* const kCleTemoinMachine;
extern const char* const kCleTemoinUtilisateur;
extern const char* const kValeurTemoin;
extern const char* const kDonneeTemoin;
extern const char* const kPrefTemoin;
extern const int kFenetreTemoin;
extern const char* const kClasseTemoin;
extern const char* const kExecutableTemoin;

extern const char* const kCleHoteMachine;
extern const char* const kCleHoteUtilisateur;
extern const char* const kIdThunderbird;

// The stores that are missing, empty, truncated, unreadable or without their
// sentinel, and the connector copies that are neither absent nor one of the
// packages the agent carries.
QStringList StockagesAbimes(const QString& machine, const Reference& reference);
// The files left beside the stores (the machine's root, registre/, agent/) and
// beside the copies in the profiles that are none of their normal files.
QStringList Restes(const QString& machine);
// The steps that the output `sortie` says done and whose effect is not on disk;
// titles the sweep does not know go to `inconnues`.
QStringList EtapesSansEffet(const QString& sortie, Commande commande, const QString& machine,
                            const Reference& reference, QStringList& inconnues);
// What is missing on disk for the command's goal.
QStringList EcartsFichiers(Commande commande, const QString& machine, const Reference& reference);

// A path of the machine as the sweep names it: from the machine's root.
QString Relatif(const QString& machine, const QString& chemin);

} // namespace Constats
