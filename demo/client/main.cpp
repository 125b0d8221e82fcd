// client-messagerie: the mail-client stand-in. See ClientMessagerie.h.
#include "ClientMessagerie.h"
#include "Machine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <iostream>

namespace {

const char* const kAide = R"(Joue Thunderbird ou Postbox sur une machine.

Commandes :
  demarre              démarre le client (la commande quand il n’y en a pas)
  quitte               ferme ses fenêtres
  active ID            active le module ID dans chaque profil qui le liste
  desactive ID         le désactive
  ecrit                ouvre une fenêtre de rédaction (et le client s’il est fermé) ;
                       le bouton de chaque module activé y est placé la première fois
  masque-bouton ID     retire le bouton du module de la barre de rédaction
  montre-bouton ID     l’y remet
  etat                 dit si le client est ouvert et liste les modules de chaque profil

Codes de sortie : 0 réussite, 1 échec, 2 mauvaise utilisation ou entrée.)";

int MauvaiseUtilisation(const QString& raison) {
    std::cerr << "client-messagerie : " << raison.toStdString() << " (voir --help)\n";
    return ClientMessagerie::MauvaiseEntree;
}

// The command and its add-on identifier, when it takes one.
int Execute(const ClientMessagerie& client, const QStringList& arguments) {
    const QString commande = arguments.value(0, QStringLiteral("demarre"));
    const bool avecModule =
        QStringList{"active", "desactive", "masque-bouton", "montre-bouton"}.contains(commande);
    const bool sansModule = QStringList{"demarre", "quitte", "ecrit", "etat"}.contains(commande);
    if (!avecModule && !sansModule)
        return MauvaiseUtilisation(QStringLiteral("commande inconnue : ") + commande);
    // No argument at all is "demarre".
    if (std::max<int>(arguments.size(), 1) != (avecModule ? 2 : 1))
        return MauvaiseUtilisation(
            avecModule ? QStringLiteral("la commande %1 demande un identifiant de module").arg(commande)
                       : QStringLiteral("la commande %1 ne prend pas d’argument").arg(commande));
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
    return client.MontreBouton(module);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser analyseur;
    analyseur.setApplicationDescription(QString::fromUtf8(kAide));
    const QCommandLineOption aide({"h", "help"}, QStringLiteral("Affiche cette aide."));
    const QCommandLineOption machine(QStringLiteral("machine"),
                                     QStringLiteral("Dossier de la machine (sinon VIRELINE_MACHINE)."),
                                     QStringLiteral("dossier"));
    const QCommandLineOption logiciel(QStringLiteral("application"),
                                      QStringLiteral("thunderbird ou postbox."),
                                      QStringLiteral("application"));
    analyseur.addOptions({aide, machine, logiciel});
    analyseur.addPositionalArgument(QStringLiteral("commande"),
                                    QStringLiteral("La commande, puis son argument."),
                                    QStringLiteral("[commande [ID]]"));
    if (!analyseur.parse(application.arguments()))
        return MauvaiseUtilisation(analyseur.errorText());
    if (analyseur.isSet(aide)) {
        std::cout << analyseur.helpText().toStdString();
        return ClientMessagerie::Reussite;
    }

    const LogicielMessagerie* client = LogicielMessagerie::Trouve(analyseur.value(logiciel));
    if (!client)
        return MauvaiseUtilisation(analyseur.isSet(logiciel)
                                       ? QStringLiteral("application inconnue : ") + analyseur.value(logiciel)
                                       : QStringLiteral("indiquez --application thunderbird ou postbox"));
    const QString dossier =
        analyseur.isSet(machine) ? analyseur.value(machine) : qEnvironmentVariable("VIRELINE_MACHINE");
    if (dossier.isEmpty())
        return MauvaiseUtilisation(
            QStringLiteral("aucune machine : indiquez --machine DOSSIER ou VIRELINE_MACHINE"));
    if (!QFileInfo(dossier).isDir())
        return MauvaiseUtilisation(QStringLiteral("le dossier de la machine n’existe pas : ") + dossier);
    Machine::Choisis(dossier);
    return Execute(ClientMessagerie(*client), analyseur.positionalArguments());
}
