/*
 * Keeps a profile's xulstore.json in memory so the compose toolbar can be read and changed, then
 * written back whole. Lis loads the file and checks that the compose window's toolbar has the
 * shape Liste reads. The editing methods change only the in-memory document. Enregistre writes it.
 * Each toolbar list is a comma-joined string: Liste splits it, and MetsListe joins it back,
 * creating the window and toolbar objects when they are absent. An absent "currentset" reads as
 * the default layout, so the first change to it writes the full default plus that change. Edits
 * made before Lis are lost, because Lis replaces the whole document.
 */
#include "BarreComposition.h"

#include <QRegularExpression>

using nlohmann::ordered_json;

namespace {

const char* const kFenetreComposition = "chrome://messenger/content/messengercompose/messengercompose.xhtml";
const char* const kBarre = "composeToolbar2";
// What the toolbar shows before anyone changes it, in the order Thunderbird 153 writes it.
const char* const kBarreParDefaut = "button-send,separator,button-encryption,button-encryption-options,"
                                    "button-address,spellingButton,button-save,button-contacts,spring,"
                                    "button-attach";

// A member that is absent, or an object.
bool EstObjetOuAbsent(const ordered_json& parent, const char* cle) {
    // Liste later reads these members with at() and get<std::string>(), so a member of any other
    // type would throw a json type error there instead of the profile error Lis raises.
    return !parent.contains(cle) || parent.at(cle).is_object();
}

bool EstTexteOuAbsent(const ordered_json& parent, const char* cle) {
    return !parent.contains(cle) || parent.at(cle).is_string();
}

// The document is accepted in three cases: the window is absent; the window is an object without
// the toolbar; or the toolbar is an object whose "currentset" and "extensionset" are strings or
// absent. Other members are not checked. For example,
// {"…messengercompose.xhtml":{"composeToolbar2":{"currentset":5}}} is refused.
bool FormeAttendue(const ordered_json& document) {
    if (!EstObjetOuAbsent(document, kFenetreComposition))
        return false;
    // An absent window means nothing about the toolbar is recorded yet, which Liste reads as the
    // default layout.
    if (!document.contains(kFenetreComposition))
        return true;
    const ordered_json& fenetre = document.at(kFenetreComposition);
    if (!EstObjetOuAbsent(fenetre, kBarre))
        return false;
    return !fenetre.contains(kBarre) || (EstTexteOuAbsent(fenetre.at(kBarre), "currentset") &&
                                         EstTexteOuAbsent(fenetre.at(kBarre), "extensionset"));
}

} // namespace

BarreComposition::BarreComposition(const UniChemin& profil) : fichier(profil + "xulstore.json") {}

// There is no compose window entry, so a fresh store reads "currentset" as the default and
// "extensionset" as empty.
ordered_json BarreComposition::Nouvelle() {
    return {{"chrome://messenger/content/messenger.xhtml",
             {{"messengerWindow",
               {{"screenX", "0"},
                {"screenY", "0"},
                {"width", "1280"},
                {"height", "960"},
                {"sizemode", "maximized"}}},
              {"folderPaneBox", {{"width", "240"}}}}}};
}

// Each character is lower-cased before the replacement, so capitals survive as lower-case letters,
// and each other character becomes one "_". For example, "Mon.Module@Ex" gives
// "mon_module_ex-composeAction-toolbarbutton".
QString BarreComposition::IdentifiantBouton(const QString& identifiantModule) {
    QString id = identifiantModule.toLower();
    id.replace(QRegularExpression(QStringLiteral("[^a-z0-9_-]")), QStringLiteral("_"));
    return id + QStringLiteral("-composeAction-toolbarbutton");
}

void BarreComposition::Lis() {
    ordered_json lu = fichier.Lis(ordered_json::object());
    if (!FormeAttendue(lu))
        throw fichier.Erreur(QStringLiteral("la barre de la fenêtre de rédaction n’a pas la forme attendue"));
    // The document is replaced only after the shape check passes, so a refused file leaves the
    // previous content in place.
    document = std::move(lu);
}

void BarreComposition::Enregistre() const {
    fichier.Ecris(document);
}

// The walk uses contains and at, which never add members, unlike operator[]. An absent
// "currentset" gives the default list and an absent "extensionset" gives none. SkipEmptyParts
// turns "" into an empty list and "a,,b" into [a, b].
QStringList BarreComposition::Liste(const char* cle) const {
    QString texte;
    const ordered_json vide = ordered_json::object();
    const ordered_json& fenetre =
        document.contains(kFenetreComposition) ? document.at(kFenetreComposition) : vide;
    const ordered_json& barre = fenetre.contains(kBarre) ? fenetre.at(kBarre) : vide;
    if (barre.contains(cle))
        texte = QString::fromStdString(barre.at(cle).get<std::string>());
    else if (std::string(cle) == "currentset")
        texte = QString::fromLatin1(kBarreParDefaut);
    return texte.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void BarreComposition::MetsListe(const char* cle, const QStringList& liste) {
    // An empty list is stored as "", which Liste reads back as empty, not as the default. So a
    // toolbar emptied by the user stays empty.
    document[kFenetreComposition][kBarre][cle] = liste.join(QLatin1Char(',')).toStdString();
}

// A size that is already recorded is left as the user made it. The operator[] call above creates
// the window object when it is absent.
bool BarreComposition::OuvreFenetre() {
    ordered_json& fenetre = document[kFenetreComposition];
    if (fenetre.contains("msgcomposeWindow"))
        return false;
    fenetre["msgcomposeWindow"] = {
        {"screenX", "80"}, {"screenY", "60"}, {"width", "960"}, {"height", "720"}, {"sizemode", "normal"}};
    return true;
}

bool BarreComposition::PlaceBouton(const QString& identifiantModule) {
    const QString bouton = IdentifiantBouton(identifiantModule);
    QStringList placees = Liste("extensionset");
    if (placees.contains(bouton))
        return false;
    // Written in Thunderbird's order: the toolbar, then what it placed.
    MontreBouton(identifiantModule);
    placees.append(bouton);
    MetsListe("extensionset", placees);
    return true;
}

// MasqueBouton sits on the left of || so it always runs. With the operands swapped, a button that
// was already forgotten would stay visible. The result is true when either list changed.
bool BarreComposition::EnleveBouton(const QString& identifiantModule) {
    const QString bouton = IdentifiantBouton(identifiantModule);
    QStringList placees = Liste("extensionset");
    const bool oublie = placees.removeAll(bouton) > 0;
    if (oublie)
        MetsListe("extensionset", placees);
    return MasqueBouton(identifiantModule) || oublie;
}

// removeAll drops every copy of the id. When "currentset" is absent, the default list never holds
// an add-on button, so nothing is written and the result is false.
bool BarreComposition::MasqueBouton(const QString& identifiantModule) {
    QStringList barre = Liste("currentset");
    if (barre.removeAll(IdentifiantBouton(identifiantModule)) == 0)
        return false;
    MetsListe("currentset", barre);
    return true;
}

bool BarreComposition::MontreBouton(const QString& identifiantModule) {
    const QString bouton = IdentifiantBouton(identifiantModule);
    QStringList barre = Liste("currentset");
    if (barre.contains(bouton))
        return false;
    barre.append(bouton);
    MetsListe("currentset", barre);
    return true;
}

// With no "currentset" recorded, the result is false for any add-on, since the default holds only
// built-in items.
bool BarreComposition::AfficheBouton(const QString& identifiantModule) const {
    return Liste("currentset").contains(IdentifiantBouton(identifiantModule));
}
