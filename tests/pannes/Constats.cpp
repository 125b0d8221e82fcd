/*
 * Checks a machine folder after an agent run and returns the problems as texts with paths from the
 * machine's root. StockagesAbimes demands that each store still parses and keeps a planted witness
 * value. It covers both registry hives, the preferences JSON, the desktop JSON and the settings
 * INI, and each connector copy must match a reference package byte for byte. Restes lists files in
 * the known folders that are neither a store nor its lock file, and temporary connector copies.
 * EtapesSansEffet reads the agent's "done" lines and asks EffetManquant whether each step's effect
 * is on disk. EcartsFichiers gives the disk side of a command's goal. Every function only reads,
 * so call order does not matter.
 */
#include "Constats.h"

#include "FichiersMachine.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace Constats {

// Witness entries the starting machine carries in each store; a store rewritten without them is
// reported as damaged.
const char* const kCleTemoinMachine = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Temoin des pannes";
const char* const kCleTemoinUtilisateur = "HKEY_CURRENT_USER\\Software\\Temoin des pannes";
const char* const kValeurTemoin = "Sentinelle";
const char* const kDonneeTemoin = "intacte";
const char* const kPrefTemoin = "temoin.pannes.sentinelle";
const int kFenetreTemoin = 7;
const char* const kClasseTemoin = "Notepad";
const char* const kExecutableTemoin = "C:\\Windows\\notepad.exe";

// The host registration the add writes and the remove takes away, per machine and per user.
const char* const kCleHoteMachine =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline";
const char* const kCleHoteUtilisateur =
    "HKEY_CURRENT_USER\\Software\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline";
const char* const kIdThunderbird = "connecteur-thunderbird@brevalto.com";

namespace {

// The 32-bit registry view of the same key, looked at only when checking that a remove left
// nothing behind.
const char* const kCleHoteMachine32 =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline";

QString Texte(const char* texte) {
    return QString::fromUtf8(texte);
}

// Each hive is a file under "registre" in the machine folder.
QString Ruche(const QString& machine, const char* nom) {
    return machine + QStringLiteral("/registre/") + QLatin1String(nom);
}

// Reads a JSON store: empty when it parses, else what is wrong.
QString LisJson(const QString& fichier, json& document) {
    QByteArray octets;
    // Stops at the first failure, with a distinct text for absent, unreadable, empty and
    // unparsable files.
    if (!QFileInfo(fichier).isFile())
        return QStringLiteral("absent");
    if (!FichiersMachine::LisOctets(fichier, octets))
        return QStringLiteral("illisible");
    if (octets.isEmpty())
        return QStringLiteral("vide");
    try {
        // Only parse errors are caught and reported with the failing byte offset; any other
        // exception reaches the caller.
        document = json::parse(octets.begin(), octets.end());
    } catch (const json::parse_error& e) {
        return QStringLiteral("tronqué ou illisible (%1 octets, JSON invalide à l’octet %2)")
            .arg(octets.size())
            .arg(e.byte);
    }
    return {};
}

void VerifieRuche(const QString& machine, const char* nom, const char* cleTemoin, QStringList& problemes) {
    FichiersMachine::Cles cles;
    const QString fichier = Ruche(machine, nom);
    if (const QString probleme = FichiersMachine::LisRuche(fichier, cles); !probleme.isEmpty()) {
        problemes.append(Relatif(machine, fichier) + QStringLiteral(" : ") + probleme);
        return;
    }
    // The key and value name are looked up in lowercase; any data other than the witness text
    // counts as lost.
    const QString donnee = cles.value(Texte(cleTemoin).toLower()).value(Texte(kValeurTemoin).toLower());
    if (donnee != Texte(kDonneeTemoin))
        problemes.append(QStringLiteral("%1 : la valeur témoin de %2 est perdue")
                             .arg(Relatif(machine, fichier), Texte(cleTemoin)));
}

void VerifiePseudoPrefs(const QString& machine, QStringList& problemes) {
    const QString fichier = machine + QStringLiteral("/agent/pseudoprefs.json");
    json document;
    QString probleme = LisJson(fichier, document);
    if (probleme.isEmpty() && !document.is_object())
        probleme = QStringLiteral("ce n’est pas un objet JSON");
    if (probleme.isEmpty()) {
        // The loop does not stop, so when several entries are not booleans the last one is named.
        for (const auto& element : document.items()) {
            if (!element.value().is_boolean())
                probleme =
                    QStringLiteral("« %1 » n’est pas un booléen").arg(QString::fromStdString(element.key()));
        }
    }
    // A missing witness key reads as false through the default, so it is reported just like one
    // set to false.
    if (probleme.isEmpty() && document.value(kPrefTemoin, false) != true)
        probleme = QStringLiteral("la clé témoin « %1 » est perdue").arg(Texte(kPrefTemoin));
    if (!probleme.isEmpty())
        problemes.append(Relatif(machine, fichier) + QStringLiteral(" : ") + probleme);
}

void VerifieBureau(const QString& machine, QStringList& problemes) {
    const QString fichier = machine + QStringLiteral("/bureau.json");
    json document;
    QString probleme = LisJson(fichier, document);
    if (probleme.isEmpty() &&
        !(document.is_object() && document.contains("fenetres") && document["fenetres"].is_array()))
        probleme = QStringLiteral("sans tableau « fenetres »");
    if (probleme.isEmpty()) {
        bool temoin = false;
        // The witness window must match on id, class and executable together; an id field that is
        // missing reads as 0.
        for (const json& fenetre : document["fenetres"]) {
            temoin = temoin || (fenetre.is_object() && fenetre.value("identifiant", 0) == kFenetreTemoin &&
                                fenetre.value("classe", std::string()) == kClasseTemoin &&
                                fenetre.value("executable", std::string()) == kExecutableTemoin);
        }
        if (!temoin)
            probleme = QStringLiteral("la fenêtre témoin est perdue");
    }
    if (!probleme.isEmpty())
        problemes.append(Relatif(machine, fichier) + QStringLiteral(" : ") + probleme);
}

// The agent's settings: QSettings keeps them whole, or should.
void VerifieReglages(const QString& machine, QStringList& problemes) {
    const QString fichier = machine + QStringLiteral("/agent/reglages.ini");
    QByteArray octets;
    // Only the start of the file is checked: a leading blank line or byte order mark before
    // "[agent]" counts as damage.
    if (!FichiersMachine::LisOctets(fichier, octets))
        problemes.append(Relatif(machine, fichier) + QStringLiteral(" : absent ou illisible"));
    else if (!octets.startsWith("[agent]"))
        problemes.append(Relatif(machine, fichier) +
                         QStringLiteral(" : sans sa section [agent] (%1 octets)").arg(octets.size()));
}

void VerifieCopies(const QString& machine, const Reference& reference, QStringList& problemes) {
    for (const char* client : {"Thunderbird", "PostboxApp"}) {
        for (const QString& profil : FichiersMachine::Profils(machine, Texte(client))) {
            for (const QString& copie : FichiersMachine::CopiesConnecteur(profil)) {
                // Only regular files ending in .xpi are compared; other names found near the
                // connector are left to Restes.
                if (!copie.endsWith(QLatin1String(".xpi"), Qt::CaseInsensitive) || !QFileInfo(copie).isFile())
                    continue;
                QByteArray octets;
                // The copy must equal one of the reference packages byte for byte; an unreadable
                // copy is reported the same way.
                if (!FichiersMachine::LisOctets(copie, octets) || !reference.paquets.contains(octets))
                    problemes.append(
                        QStringLiteral("%1 : ni absente ni identique à un paquet de l’agent (%2 octets)")
                            .arg(Relatif(machine, copie))
                            .arg(octets.size()));
            }
        }
    }
}

// Empty when the registration in the hive names the manifest and the manifest is there.
QString Enregistrement(const QString& machine, const char* ruche, const char* cle,
                       const Reference& reference) {
    FichiersMachine::Cles cles;
    if (const QString probleme = FichiersMachine::LisRuche(Ruche(machine, ruche), cles); !probleme.isEmpty())
        return QStringLiteral("registre/%1 %2").arg(Texte(ruche), probleme);
    const std::optional<QString> valeur = FichiersMachine::Defaut(cles, Texte(cle));
    if (!valeur)
        return QStringLiteral("%1 n’a pas de valeur par défaut").arg(Texte(cle));
    // The path in the registry is compared without regard to case, the way Windows paths are.
    if (valeur->compare(reference.manifeste, Qt::CaseInsensitive) != 0)
        return QStringLiteral("%1 nomme %2 au lieu de %3").arg(Texte(cle), *valeur, reference.manifeste);
    const QString manifeste = FichiersMachine::CheminHote(machine, reference.manifeste);
    // An empty result means the Windows path could not be mapped into the machine folder, which
    // counts as absent.
    if (manifeste.isEmpty() || !QFileInfo(manifeste).isFile())
        return QStringLiteral("le manifeste %1 est absent").arg(reference.manifeste);
    return {};
}

bool PostboxGardeConnecteur(const QString& machine) {
    for (const QString& profil : FichiersMachine::Profils(machine, QStringLiteral("PostboxApp"))) {
        if (!FichiersMachine::CopiesConnecteur(profil).isEmpty())
            return true;
    }
    return false;
}

// Empty when the keys are gone from their hives, or when Postbox still needs them.
QString EnregistrementRetire(const QString& machine, const QList<std::pair<const char*, const char*>>& cles) {
    // While any PostboxApp profile keeps a connector copy, the registrations are still needed, so
    // their presence is no gap.
    if (PostboxGardeConnecteur(machine))
        return {};
    QStringList restantes;
    for (const auto& [ruche, cle] : cles) {
        FichiersMachine::Cles lues;
        const QString probleme = FichiersMachine::LisRuche(Ruche(machine, ruche), lues);
        const QString restante = probleme.isEmpty()
                                     ? QStringLiteral("%1 est encore là").arg(Texte(cle))
                                     : QStringLiteral("registre/%1 %2").arg(Texte(ruche), probleme);
        // A hive that cannot be read is named once, whatever the keys looked for in it.
        if ((!probleme.isEmpty() || FichiersMachine::ContientCle(lues, Texte(cle))) &&
            !restantes.contains(restante))
            restantes.append(restante);
    }
    return restantes.join(QStringLiteral(", "));
}

// Empty when every Thunderbird profile holds a copy of one of the agent's packages.
QString CopiesAJour(const QString& machine, const Reference& reference) {
    const QStringList profils = FichiersMachine::Profils(machine, QStringLiteral("Thunderbird"));
    // A machine with no profile there cannot hold the copies, which is a gap in itself.
    if (profils.isEmpty())
        return QStringLiteral("aucun profil de Thunderbird");
    QStringList manquantes;
    for (const QString& profil : profils) {
        const QString copie =
            profil + QStringLiteral("/extensions/") + Texte(kIdThunderbird) + QStringLiteral(".xpi");
        QByteArray octets;
        // A copy that cannot be read is called absent, and one that reads but matches no package
        // is called foreign.
        if (!FichiersMachine::LisOctets(copie, octets))
            manquantes.append(QStringLiteral("%1 est absente").arg(Relatif(machine, copie)));
        else if (!reference.paquets.contains(octets))
            manquantes.append(
                QStringLiteral("%1 n’est pas le paquet de l’agent").arg(Relatif(machine, copie)));
    }
    return manquantes.join(QStringLiteral(", "));
}

QString SansCopie(const QString& machine) {
    QStringList restantes;
    for (const QString& profil : FichiersMachine::Profils(machine, QStringLiteral("Thunderbird"))) {
        // Any connector file found counts as left behind, whatever its name.
        for (const QString& copie : FichiersMachine::CopiesConnecteur(profil))
            restantes.append(QStringLiteral("%1 est encore là").arg(Relatif(machine, copie)));
    }
    return restantes.join(QStringLiteral(", "));
}

// What a step leaves on disk, seen on a clean add and a clean remove: the
// prerequisites of an add register the native-messaging host machine-wide
// (HKLM, through the elevated helper), its visible step for the user (HKCU);
// "Ajout du connecteur" copies the package into every profile; a remove takes
// the copies away, and its prerequisites the registrations. The other steps
// only look. Empty when the effect is there; `connue` false for a title not known.
QString EffetManquant(const QString& titre, Commande commande, const QString& machine,
                      const Reference& reference, bool& connue) {
    // Titles of steps that change nothing on disk: they are known, and no effect is looked for.
    static const QStringList sansEcriture = {QStringLiteral("Fermeture du logiciel"),
                                             QStringLiteral("Vérification des préférences de l’utilisateur"),
                                             QStringLiteral("Activation du connecteur"),
                                             QStringLiteral("Affichage du connecteur")};
    // The three keys a remove must leave gone, the 32-bit view included.
    const QList<std::pair<const char*, const char*>> enregistrements = {
        {"HKLM.reg", kCleHoteMachine}, {"HKLM.reg", kCleHoteMachine32}, {"HKCU.reg", kCleHoteUtilisateur}};
    connue = true;
    // The prerequisites line means registering on an add and unregistering on a remove.
    if (titre == QStringLiteral("Prérequis"))
        return commande == Commande::Ajout ? Enregistrement(machine, "HKLM.reg", kCleHoteMachine, reference)
                                           : EnregistrementRetire(machine, enregistrements);
    if (titre == QLatin1String("Ajout du client de messagerie native"))
        return Enregistrement(machine, "HKCU.reg", kCleHoteUtilisateur, reference);
    if (titre == QLatin1String("Retrait du client de messagerie native"))
        return EnregistrementRetire(machine, enregistrements);
    if (titre == QLatin1String("Ajout du connecteur"))
        return CopiesAJour(machine, reference);
    if (titre == QLatin1String("Retrait du connecteur"))
        return SansCopie(machine);
    // Any other title reports no missing effect; only an unknown title sets `connue` to false.
    connue = sansEcriture.contains(titre);
    return {};
}

} // namespace

QStringList StockagesAbimes(const QString& machine, const Reference& reference) {
    QStringList problemes;
    VerifieRuche(machine, "HKLM.reg", kCleTemoinMachine, problemes);
    VerifieRuche(machine, "HKCU.reg", kCleTemoinUtilisateur, problemes);
    VerifiePseudoPrefs(machine, problemes);
    VerifieBureau(machine, problemes);
    VerifieReglages(machine, problemes);
    VerifieCopies(machine, reference, problemes);
    return problemes;
}

QStringList Restes(const QString& machine) {
    // The stores each folder may hold; any other file in these folders is a leftover.
    const QList<std::pair<QString, QStringList>> dossiers = {
        {machine, {"machine.ini", "programmes.json", "bureau.json"}},
        {machine + QStringLiteral("/registre"), {"HKLM.reg", "HKCU.reg"}},
        {machine + QStringLiteral("/agent"), {"journal.txt", "pseudoprefs.json", "reglages.ini"}}};
    QStringList restes;
    for (const auto& [dossier, stockages] : dossiers) {
        // Hidden and system files are listed too, so a dot-file left by the agent is caught.
        for (const QString& nom : QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            // Lock files are opened and never removed: a left one costs nothing.
            bool normal = false;
            for (const QString& stockage : stockages)
                normal = normal || nom == stockage || nom == stockage + QStringLiteral(".lock") ||
                         nom == stockage + QStringLiteral(".verrou");
            if (!normal)
                restes.append(Relatif(machine, dossier + QLatin1Char('/') + nom));
        }
    }
    for (const char* client : {"Thunderbird", "PostboxApp"}) {
        for (const QString& profil : FichiersMachine::Profils(machine, Texte(client))) {
            for (const QString& copie : FichiersMachine::CopiesConnecteur(profil)) {
                const QString nom = QFileInfo(copie).fileName();
                // Names of temporary copies: ".xpi." inside the name, as in "x.xpi.tmp", or a
                // ".nouveau" ending.
                if (nom.contains(QLatin1String(".xpi."), Qt::CaseInsensitive) ||
                    nom.endsWith(QLatin1String(".nouveau")))
                    restes.append(Relatif(machine, copie));
            }
        }
    }
    return restes;
}

QStringList EtapesSansEffet(const QString& sortie, Commande commande, const QString& machine,
                            const Reference& reference, QStringList& inconnues) {
    // Matches lines like "[2/5] Ajout du connecteur… fait.", in French or English, and captures
    // the title.
    static const QRegularExpression etape(QStringLiteral(R"(^\s*\[\d+/\d+\] (.+)… (?:fait|done)\.\s*$)"));
    // The prerequisites summary line has no step number; it is mapped to the title "Prérequis"
    // below.
    static const QRegularExpression prerequis(
        QStringLiteral(R"(^\s*(?:Prérequis|Prerequisites)… (?:effectués|done)\.\s*$)"));
    QStringList problemes;
    // Split on newlines only; the trailing \s* in both patterns absorbs a carriage return.
    for (const QString& ligne : sortie.split(QLatin1Char('\n'))) {
        QString titre;
        if (const QRegularExpressionMatch trouvee = etape.match(ligne); trouvee.hasMatch())
            titre = trouvee.captured(1);
        else if (prerequis.match(ligne).hasMatch())
            titre = QStringLiteral("Prérequis");
        else
            continue;
        bool connue = true;
        const QString manque = EffetManquant(titre, commande, machine, reference, connue);
        // Each unknown title is added once, however many lines carry it.
        if (!connue && !inconnues.contains(titre))
            inconnues.append(titre);
        if (!manque.isEmpty())
            problemes.append(QStringLiteral("« %1 » dite faite, mais %2").arg(titre, manque));
    }
    return problemes;
}

QStringList EcartsFichiers(Commande commande, const QString& machine, const Reference& reference) {
    QStringList ecarts;
    const auto ajoute = [&](const QString& ecart) {
        if (!ecart.isEmpty())
            ecarts.append(ecart);
    };
    switch (commande) {
    case Commande::Ajout:
        // An add needs the copies in place and at least one of the two registrations.
        ajoute(CopiesAJour(machine, reference));
        // The clients read HKCU, then HKLM: either registration serves.
        if (!Enregistrement(machine, "HKLM.reg", kCleHoteMachine, reference).isEmpty())
            ajoute(Enregistrement(machine, "HKCU.reg", kCleHoteUtilisateur, reference));
        break;
    case Commande::Retrait:
        ajoute(SansCopie(machine));
        // A remove checks the copies and only the per-user key here; the prerequisites line covers
        // the others.
        ajoute(EnregistrementRetire(machine, {{"HKCU.reg", kCleHoteUtilisateur}}));
        break;
    // A lift has no effect on disk to check.
    case Commande::Levee:
        break;
    }
    return ecarts;
}

QString Relatif(const QString& machine, const QString& chemin) {
    // Paths are trimmed whether they are given through the folder's name as passed or its
    // canonical form; a folder that does not exist gives an empty canonical path, which is
    // skipped.
    const QString racine = QFileInfo(machine).canonicalFilePath();
    for (const QString& debut : {machine, racine}) {
        if (!debut.isEmpty() && chemin.startsWith(debut + QLatin1Char('/')))
            return chemin.mid(debut.size() + 1);
    }
    // Paths outside the machine folder come back whole.
    return chemin;
}

} // namespace Constats
