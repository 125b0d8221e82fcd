/*
 * Builds the starting machine folders for the fault scenarios and the reference data that later
 * checks compare against. The agent first makes its demo machine. A copy of it gets witness
 * entries and an enabled connector to become the add machine. A further copy receives a clean add
 * to become the remove machine, and a copy of that one, marked as abandoned, becomes the lift
 * machine. Etat reads an integration's state by running "list --json" on a throwaway copy, and
 * PrepareScenarios uses it to check the clean add and the lift machine before returning the
 * scenarios the caller named.
 */
#include "Preparation.h"

#include "FichiersMachine.h"

#include <QDir>
#include <QFileInfo>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace Preparation {

namespace {

const char* const kApplication = "Thunderbird";

bool LisJson(const QString& fichier, json& document) {
    QByteArray octets;
    if (!FichiersMachine::LisOctets(fichier, octets))
        return false;
    // Parsing with exceptions off yields a discarded value on bad JSON, which becomes false
    // instead of a throw.
    document = json::parse(octets.begin(), octets.end(), nullptr, false);
    return !document.is_discarded();
}

bool EcrisJson(const QString& fichier, const json& document, int retrait = -1) {
    // A retrait of -1 writes compact JSON on one line; the trailing newline is added either way.
    return FichiersMachine::EcrisOctets(fichier, QByteArray::fromStdString(document.dump(retrait) + '\n'));
}

QString BlocTemoin(const char* cle) {
    // One .reg section with CRLF line ends and a blank line after it, so blocks appended one after
    // another stay separated.
    return QStringLiteral("[%1]\r\n\"%2\"=\"%3\"\r\n\r\n")
        .arg(QString::fromUtf8(cle), QString::fromUtf8(Constats::kValeurTemoin),
             QString::fromUtf8(Constats::kDonneeTemoin));
}

// An unrelated key in a hive, made when the hive is not there yet.
bool AjouteCleTemoin(const QString& fichier, const char* cle) {
    QByteArray octets;
    // An existing hive is decoded and extended. When LisOctets fails, the text starts from the
    // .reg header alone.
    QString texte = FichiersMachine::LisOctets(fichier, octets)
                        ? FichiersMachine::TexteRuche(octets)
                        : QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
    texte += BlocTemoin(cle);
    return FichiersMachine::EcrisOctets(fichier, FichiersMachine::OctetsRuche(texte));
}

QString AjouteTemoins(const QString& machine) {
    // The short-circuit stops at the first hive that fails, so HKCU is left untouched when HKLM
    // cannot be written.
    if (!AjouteCleTemoin(machine + QStringLiteral("/registre/HKLM.reg"), Constats::kCleTemoinMachine) ||
        !AjouteCleTemoin(machine + QStringLiteral("/registre/HKCU.reg"), Constats::kCleTemoinUtilisateur))
        return QStringLiteral("clé témoin impossible à écrire dans les ruches de %1").arg(machine);
    const QString prefs = machine + QStringLiteral("/agent/pseudoprefs.json");
    json document;
    if (!LisJson(prefs, document) || !document.is_object())
        return QStringLiteral("%1 illisible").arg(prefs);
    document[Constats::kPrefTemoin] = true;
    if (!EcrisJson(prefs, document, 2))
        return QStringLiteral("%1 impossible à écrire").arg(prefs);
    // Another program's window: the agent looks for the clients' windows only.
    const json bureau = {{"fenetres", json::array({{{"identifiant", Constats::kFenetreTemoin},
                                                    {"classe", Constats::kClasseTemoin},
                                                    {"executable", Constats::kExecutableTemoin}}})},
                         {"prochainIdentifiant", Constats::kFenetreTemoin + 1}};
    // bureau.json is replaced as a whole, with prochainIdentifiant set one past the witness
    // window's identifier.
    if (!EcrisJson(machine + QStringLiteral("/bureau.json"), bureau, 2))
        return QStringLiteral("bureau.json impossible à écrire dans %1").arg(machine);
    return {};
}

// The compose button's id that Thunderbird gives an add-on: its identifier in
// lower case, every character outside a-z, 0-9, "_" and "-" made "_".
std::string Bouton(const std::string& id) {
    std::string bouton;
    for (const char c : id) {
        // Example: "Ab.c@d" becomes "ab_c_d-composeAction-toolbarbutton". Each byte of a non-ASCII
        // character also becomes "_".
        const bool garde = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        bouton += garde ? c : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : '_';
    }
    return bouton + "-composeAction-toolbarbutton";
}

// What Thunderbird writes once the user has enabled the connector in every
// profile and opened a compose window: the add-on active, its button shown.
QString ActiveConnecteurThunderbird(const QString& machine, const QString& version) {
    const QStringList profils = FichiersMachine::Profils(machine, QStringLiteral("Thunderbird"));
    if (profils.isEmpty())
        return QStringLiteral("aucun profil de Thunderbird dans %1").arg(machine);
    for (const QString& profil : profils) {
        const QString extensions = profil + QStringLiteral("/extensions.json");
        json liste;
        // Each profile needs an extensions.json with an addons array. The first profile that fails
        // ends the loop, and the profiles before it stay written.
        if (!LisJson(extensions, liste) || !liste.is_object() || !liste["addons"].is_array())
            return QStringLiteral("%1 illisible").arg(extensions);
        liste["addons"].push_back({{"id", Constats::kIdThunderbird},
                                   {"version", version.toStdString()},
                                   {"type", "extension"},
                                   {"location", "app-profile"},
                                   {"active", true},
                                   {"userDisabled", false}});
        const QString xulstore = profil + QStringLiteral("/xulstore.json");
        json barres = json::object();
        // A missing xulstore.json is not an error, and the entry then goes into a new empty
        // object. One that exists but does not parse is an error.
        if (QFileInfo::exists(xulstore) && (!LisJson(xulstore, barres) || !barres.is_object()))
            return QStringLiteral("%1 illisible").arg(xulstore);
        // operator[] creates the nested objects as needed and replaces any existing currentset,
        // leaving the send button followed by the connector's button.
        barres["chrome://messenger/content/messengercompose/messengercompose.xhtml"]["composeToolbar2"]
              ["currentset"] = "button-send," + Bouton(Constats::kIdThunderbird);
        if (!EcrisJson(extensions, liste) || !EcrisJson(xulstore, barres))
            return QStringLiteral("fichiers de %1 impossibles à écrire").arg(profil);
    }
    return {};
}

// The run marker that says the integration was given up after an interrupted run.
QString MarqueAbandon(const QString& machine, const QString& identifiant) {
    const QString prefs = machine + QStringLiteral("/agent/pseudoprefs.json");
    json document;
    if (!LisJson(prefs, document) || !document.is_object())
        return QStringLiteral("%1 illisible").arg(prefs);
    // The key joins a fixed prefix, the integration identifier and ".IA", so each identifier gets
    // its own marker.
    document["zarozezs." + identifiant.toStdString() + ".IA"] = true;
    return EcrisJson(prefs, document, 2) ? QString() : QStringLiteral("%1 impossible à écrire").arg(prefs);
}

// Returns a pointer into liste, valid only while liste lives. The first object whose application
// matches wins; a missing or malformed list gives nullptr.
const json* Integration(const json& liste, const QString& application) {
    if (!liste.is_object() || !liste.contains("integrations") || !liste["integrations"].is_array())
        return nullptr;
    for (const json& integration : liste["integrations"]) {
        if (integration.is_object() &&
            integration.value("application", std::string()) == application.toStdString())
            return &integration;
    }
    return nullptr;
}

QString Chaine(const json& objet, const char* cle) {
    // A missing key and a value of another type both give an empty string, which callers treat as
    // absent.
    return objet.contains(cle) && objet[cle].is_string()
               ? QString::fromStdString(objet[cle].get<std::string>())
               : QString();
}

} // namespace

QString Etat(const LanceurAgent& lanceur, const QString& machine, const QString& brouillon,
             const QString& application, QString& erreur) {
    // The draft is cleared before the copy and removed again after the run. This way "list" never
    // touches machine itself, and nothing left from an earlier call mixes in.
    QDir(brouillon).removeRecursively();
    if (const QString copie = FichiersMachine::CopieDossier(machine, brouillon); !copie.isEmpty()) {
        erreur = copie;
        return {};
    }
    const Execution liste = lanceur.Lance(brouillon, {QStringLiteral("list"), QStringLiteral("--json")});
    QDir(brouillon).removeRecursively();
    if (liste.code != 0) {
        erreur = QStringLiteral("« list --json » ") + Resume(liste);
        return {};
    }
    // Unparsable output becomes a discarded value, which Integration rejects as not an object, so
    // it ends in the "no state" error.
    const json document = json::parse(liste.sortie.toStdString(), nullptr, false);
    const json* integration = Integration(document, application);
    const QString etat = integration ? Chaine(*integration, "state") : QString();
    if (etat.isEmpty())
        erreur = QStringLiteral("« list --json » ne donne pas l’état de %1").arg(application);
    return etat;
}

bool PrepareScenarios(const LanceurAgent& lanceur, const QString& travail, const QStringList& noms,
                      QList<Scenario>& scenarios, Reference& reference, QString& erreur) {
    reference.application = QString::fromUtf8(kApplication);
    // The demo machine, as the agent makes it at first use.
    const QString donnees = travail + QStringLiteral("/donnees");
    QDir().mkpath(donnees);
    const Execution demo =
        lanceur.LanceSansMachine(donnees, {QStringLiteral("list"), QStringLiteral("--json")});
    const json liste = json::parse(demo.sortie.toStdString(), nullptr, false);
    const json* integration = Integration(liste, reference.application);
    const QString machineDemo = donnees + QStringLiteral("/vireline/machine-demo");
    // The run counts only if it exits with 0, lists the application and leaves a registre folder
    // in the demo machine.
    if (demo.code != 0 || !integration || !QFileInfo(machineDemo + QStringLiteral("/registre")).isDir()) {
        erreur =
            QStringLiteral("la machine de démonstration n’est pas faite : « list --json » ") + Resume(demo);
        return false;
    }
    reference.identifiant = Chaine(*integration, "identifier");
    // An absent connectorVersion gives an empty version, which goes into the add-on entry as is.
    const QString version = Chaine(*integration, "connectorVersion");

    const QString ajout = travail + QStringLiteral("/depart-add");
    const QString retrait = travail + QStringLiteral("/depart-remove");
    const QString levee = travail + QStringLiteral("/depart-lift");
    // Each step runs only while erreur is empty. The remove machine is copied after the witnesses
    // and the connector are in place, so it starts like the add machine.
    erreur = FichiersMachine::CopieDossier(machineDemo, ajout);
    if (erreur.isEmpty())
        erreur = AjouteTemoins(ajout);
    if (erreur.isEmpty())
        erreur = ActiveConnecteurThunderbird(ajout, version);
    if (erreur.isEmpty())
        erreur = FichiersMachine::CopieDossier(ajout, retrait);
    if (!erreur.isEmpty())
        return false;

    // A clean add: the machine to remove from, and what the registration names.
    const QStringList argumentsAjout = {QStringLiteral("add"), reference.application,
                                        QStringLiteral("--non-interactif")};
    // The clean add runs on the remove folder and changes it in place, making it the machine a
    // remove starts from.
    const Execution ajoutPropre = lanceur.Lance(retrait, argumentsAjout);
    const QString brouillon = travail + QStringLiteral("/brouillon-preparation");
    const QString etatAjoute =
        ajoutPropre.code == 0 ? Etat(lanceur, retrait, brouillon, reference.application, erreur) : QString();
    // The message picks its cause in order: a failing add, then Etat's own error, else the
    // unexpected state text itself.
    if (etatAjoute != QLatin1String("added")) {
        erreur = QStringLiteral("l’ajout sans panne n’atteint pas son but : ") +
                 (ajoutPropre.code != 0 ? Resume(ajoutPropre)
                  : erreur.isEmpty()    ? etatAjoute
                                        : erreur);
        return false;
    }
    FichiersMachine::Cles cles;
    FichiersMachine::LisRuche(retrait + QStringLiteral("/registre/HKCU.reg"), cles);
    // The manifest path is the default value of the host key in the current user's hive; a missing
    // value gives an empty string and stops the preparation.
    reference.manifeste =
        FichiersMachine::Defaut(cles, QString::fromUtf8(Constats::kCleHoteUtilisateur)).value_or(QString());
    if (reference.manifeste.isEmpty()) {
        erreur = QStringLiteral("l’ajout sans panne n’enregistre pas l’hôte de messagerie native");
        return false;
    }
    const QString installation =
        FichiersMachine::CheminHote(retrait, QStringLiteral("C:\\Program Files\\Vireline"));
    // Packages come from the agent's install folder inside the machine and from the extension
    // folder beside the agent program. Files that cannot be read are skipped.
    QStringList paquets = FichiersMachine::FichiersSous(installation, QStringLiteral(".xpi"));
    paquets += FichiersMachine::FichiersSous(
        QFileInfo(lanceur.Programme()).absolutePath() + QStringLiteral("/extension"), QStringLiteral(".xpi"));
    for (const QString& paquet : paquets) {
        QByteArray octets;
        if (FichiersMachine::LisOctets(paquet, octets))
            reference.paquets.append(octets);
    }

    // The lift machine copies the remove machine after the clean add, so it holds a registered
    // integration that the marker then declares abandoned.
    erreur = FichiersMachine::CopieDossier(retrait, levee);
    if (erreur.isEmpty())
        erreur = MarqueAbandon(levee, reference.identifiant);
    if (!erreur.isEmpty())
        return false;
    // Etat leaves erreur empty when it finds a state, so an empty erreur here means the state
    // itself was wrong and is quoted instead.
    if (const QString etat = Etat(lanceur, levee, brouillon, reference.application, erreur);
        etat != QLatin1String("abandoned")) {
        erreur = QStringLiteral("la machine de « lift » n’est pas abandonnée : ") +
                 (erreur.isEmpty() ? etat : erreur);
        return false;
    }

    const QList<Scenario> tous = {
        {Commande::Ajout, QStringLiteral("add"), argumentsAjout, ajout},
        {Commande::Retrait,
         QStringLiteral("remove"),
         {QStringLiteral("remove"), reference.application, QStringLiteral("--non-interactif")},
         retrait},
        // lift never asks anything: it takes no --non-interactif.
        {Commande::Levee, QStringLiteral("lift"), {QStringLiteral("lift"), reference.application}, levee}};
    // Scenarios are appended in this table's order, whatever the order of noms. A name repeated in
    // noms still adds its scenario once, and scenarios is not cleared first.
    for (const Scenario& scenario : tous) {
        if (noms.contains(scenario.nom))
            scenarios.append(scenario);
    }
    return true;
}

} // namespace Preparation
