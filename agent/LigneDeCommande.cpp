#include "LigneDeCommande.h"

#include "ErreurAgent.h"

#include <vector>

namespace {

struct Commande {
    QString nom;
    QString usage;
    QString resume;
    QString details;
    // The options of its own that it takes.
    QStringList options;
    bool application = false;
    // Started by the agent itself, not listed in the help.
    bool cachee = false;
};

const std::vector<Commande>& Commandes() {
    static const std::vector<Commande> commandes = {
        {"list",
         "list [--json]",
         "liste les intégrations et leur état",
         "Pour chaque intégration du module : son état (logiciel absent, version non prise en\n"
         "charge, connecteur non ajouté, ajout à terminer, mise à jour disponible, connecteur\n"
         "ajouté, intégration abandonnée), la commande à lancer ensuite, puis l’emplacement et la\n"
         "version du logiciel, la compatibilité et les versions du connecteur.\n"
         "  --json   un document JSON pour les outils de déploiement (voir le README).",
         {"--json"},
         false,
         false},
        {"add",
         "add APPLICATION [--non-interactif]",
         "ajoute le connecteur à une application",
         "Effectue les étapes d’ajout une à une. Quand une étape attend l’utilisateur, affiche\n"
         "ses directives et ses boutons et demande quoi faire.\n"
         "  --non-interactif   s’arrête à la première étape qui attend l’utilisateur, affiche\n"
         "                     ses directives et sort avec le code 1 (de même quand l’entrée\n"
         "                     n’est pas un terminal).\n"
         "  --html FICHIER     écrit aussi en HTML, images comprises, les instructions\n"
         "                     montrées pendant l’exécution.",
         {"--non-interactif", "--html"},
         true,
         false},
        {"remove",
         "remove APPLICATION [--non-interactif]",
         "retire le connecteur d’une application",
         "Effectue les étapes de retrait une à une, comme add.\n"
         "  --non-interactif   comme pour add.\n"
         "  --html FICHIER     comme pour add.",
         {"--non-interactif", "--html"},
         true,
         false},
        {"diagnostic",
         "diagnostic [--detaille] [--json]",
         "affiche le diagnostic de chaque intégration",
         "Propriétés puis lignes du diagnostic de chaque intégration, et le dossier où les\n"
         "fichiers du diagnostic sont rassemblés. Chaque logiciel a deux blocs : le logiciel\n"
         "installé, quelle que soit sa version, puis le connecteur, pour les versions prises\n"
         "en charge.\n"
         "  --detaille   diagnostic détaillé (avec les réglages de l’agent dans le registre).\n"
         "  --json       un document JSON pour les outils de déploiement (voir le README).",
         {"--detaille", "--json"},
         false,
         false},
        {"usage",
         "usage APPLICATION [--html FICHIER]",
         "affiche la page d’utilisation du connecteur",
         "Affiche le sommaire et le texte de la page d’utilisation.\n"
         "  --html FICHIER   écrit la page en HTML, images comprises, avec un sommaire à liens.",
         {"--html"},
         true,
         false},
        {"journal",
         "journal [--derniere-execution]",
         "affiche le journal de l’agent",
         "  --derniere-execution   seulement les lignes de la dernière commande de l’agent.",
         {"--derniere-execution"},
         false,
         false},
        {"lift",
         "lift APPLICATION",
         "lève l’abandon d’une intégration",
         "Une intégration abandonnée après une exécution interrompue redevient utilisable.",
         {},
         true,
         false},
        {"auxiliaire-eleve", "auxiliaire-eleve", "", "", {}, false, true},
    };
    return commandes;
}

const Commande* TrouveCommande(const QString& nom) {
    for (const Commande& c : Commandes()) {
        if (c.nom == nom)
            return &c;
    }
    return nullptr;
}

bool PrendUneValeur(const QString& option) {
    return option == "--machine" || option == "--langue" || option == "--module" || option == "--html";
}

const char* kOptionsGlobales =
    "Options globales :\n"
    "  --machine DOSSIER   le dossier de la machine (sinon la variable VIRELINE_MACHINE)\n"
    "  --langue fr|en      la langue de l’agent, gardée dans ses réglages\n"
    "  --module CHEMIN     le module à charger (par défaut libZarozezThunderbird.so\n"
    "                      à côté du programme)\n"
    "  --help              cette aide ; après une commande, l’aide de la commande\n";

const char* kCodesSortie =
    "Codes de sortie : 0 réussite, 1 exécution inachevée, 2 usage ou entrée incorrects, ou machine\n"
    "tenue plus de 5 s par une autre commande de l’agent (une seule à la fois par machine).\n";

} // namespace

LigneDeCommande LigneDeCommande::Analyse(const QStringList& arguments) {
    LigneDeCommande ligne;
    QStringList positionnels;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith("-") || argument == "-") {
            positionnels << argument;
            continue;
        }
        const int egal = argument.indexOf('=');
        const QString option = egal < 0 ? argument : argument.left(egal);
        bool valeurPrise = false;
        if (egal >= 0) {
            ligne.LisOption(option, argument.mid(egal + 1), valeurPrise);
            if (!valeurPrise)
                throw ErreurAgent(("l’option " + option + " ne prend pas de valeur").toStdString());
        } else {
            const QString suivant = i + 1 < arguments.size() ? arguments[i + 1] : QString();
            if (PrendUneValeur(option) && (i + 1 >= arguments.size() || suivant.startsWith("--")))
                throw ErreurAgent(("l’option " + option + " attend une valeur").toStdString());
            ligne.LisOption(option, suivant, valeurPrise);
            if (valeurPrise)
                ++i;
        }
    }
    if (!positionnels.isEmpty())
        ligne.commande = positionnels.takeFirst();
    if (!positionnels.isEmpty())
        ligne.application = positionnels.takeFirst();
    if (!positionnels.isEmpty())
        throw ErreurAgent(("argument de trop : " + positionnels.first()).toStdString());
    ligne.Verifie();
    return ligne;
}

void LigneDeCommande::LisOption(const QString& option, const QString& valeur, bool& valeurPrise) {
    valeurPrise = PrendUneValeur(option);
    if (valeurPrise && valeur.isEmpty())
        throw ErreurAgent(("l’option " + option + " attend une valeur").toStdString());
    if (option == "--machine")
        machine = valeur;
    else if (option == "--langue") {
        if (valeur != "fr" && valeur != "en")
            throw ErreurAgent(("langue inconnue : " + valeur + " (fr ou en)").toStdString());
        langue = valeur;
    } else if (option == "--module")
        module = valeur;
    else if (option == "--html")
        fichierHtml = valeur;
    else if (option == "--help" || option == "-h")
        aide = true;
    else if (option == "--non-interactif")
        nonInteractif = true;
    else if (option == "--detaille")
        detaille = true;
    else if (option == "--derniere-execution")
        derniereExecution = true;
    else if (option == "--json")
        json = true;
    else
        throw ErreurAgent(("option inconnue : " + option).toStdString());
}

void LigneDeCommande::Verifie() const {
    if (commande.isEmpty()) {
        if (aide)
            return;
        throw ErreurAgent("aucune commande n’est donnée");
    }
    const Commande* c = TrouveCommande(commande);
    if (c == nullptr)
        throw ErreurAgent(("commande inconnue : " + commande).toStdString());
    const std::pair<bool, QString> propres[] = {{nonInteractif, "--non-interactif"},
                                                {detaille, "--detaille"},
                                                {derniereExecution, "--derniere-execution"},
                                                {json, "--json"},
                                                {!fichierHtml.isEmpty(), "--html"}};
    for (const auto& [donnee, nom] : propres) {
        if (donnee && !c->options.contains(nom))
            throw ErreurAgent(("la commande " + commande + " ne prend pas l’option " + nom).toStdString());
    }
    if (aide)
        return;
    if (c->application && application.isEmpty())
        throw ErreurAgent(("la commande " + commande + " attend le nom d’une application").toStdString());
    if (!c->application && !application.isEmpty())
        throw ErreurAgent(("argument de trop : " + application).toStdString());
}

QString LigneDeCommande::Aide(const QString& commande) {
    const Commande* c = commande.isEmpty() ? nullptr : TrouveCommande(commande);
    if (c != nullptr && !c->cachee) {
        QString texte = "Usage : vireline-agent [options globales] " + c->usage + "\n\n" + c->resume + ".\n";
        if (!c->details.isEmpty())
            texte += c->details + "\n";
        if (c->application)
            texte += "APPLICATION : le nom d’application d’une intégration (Thunderbird, Postbox),\n"
                     "sans tenir compte de la casse.\n";
        return texte + "\n" + kOptionsGlobales + "\n" + kCodesSortie;
    }
    QString texte = "Usage : vireline-agent [options globales] COMMANDE [arguments]\n\n"
                    "Ajoute aux logiciels de courriel le connecteur Brevalto, et l’en retire, à l’aide du\n"
                    "module de connecteur.\n\nCommandes :\n";
    for (const Commande& commandeConnue : Commandes()) {
        if (!commandeConnue.cachee)
            texte += QString("  %1%2\n").arg(commandeConnue.usage, -38).arg(commandeConnue.resume);
    }
    return texte + "\n" + kOptionsGlobales + "\n" + kCodesSortie;
}
