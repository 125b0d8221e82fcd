#pragma once
// The toolbar of a profile's compose window, as the mail client keeps it in
// "xulstore.json": under "chrome://messenger/content/messengercompose/messengercompose.xhtml",
// "composeToolbar2" holds "currentset", the comma-separated items shown, and
// "extensionset", the add-on buttons the client has placed once. As Thunderbird
// does, nothing is recorded about the toolbar until a compose window opens with
// an enabled add-on that has a compose action: its button is placed then, and
// never again while "extensionset" remembers it, so a user who took it off
// keeps it off; disabling the add-on leaves both lists as they are.

#include "FichierProfil.h"

class BarreComposition {
public:
    // `profil`: the profile folder.
    explicit BarreComposition(const UniChemin& profil);

    // The store of a fresh profile: the main window only.
    static nlohmann::ordered_json Nouvelle();
    // The id of an add-on's compose button: the identifier lower-cased, every
    // character but a-z, 0-9, "_" and "-" made "_", then "-composeAction-toolbarbutton".
    static QString IdentifiantBouton(const QString& identifiantModule);

    // A missing file reads as an empty store. Throws ErreurProfil when the file is
    // unreadable or the compose toolbar is not in the expected shape.
    void Lis();
    void Enregistre() const;
    const FichierProfil& DonneFichier() const { return fichier; }

    // A compose window opens: its size is recorded the first time. True when something changed.
    bool OuvreFenetre();
    // A compose window opens with the add-on enabled: its button goes to the end
    // of the toolbar unless it was placed before. True when something changed.
    bool PlaceBouton(const QString& identifiantModule);
    // The add-on is removed: the button goes, and is forgotten.
    bool EnleveBouton(const QString& identifiantModule);
    // The user takes the button off the toolbar, or puts it back.
    bool MasqueBouton(const QString& identifiantModule);
    bool MontreBouton(const QString& identifiantModule);

    bool AfficheBouton(const QString& identifiantModule) const;

private:
    QStringList Liste(const char* cle) const;
    void MetsListe(const char* cle, const QStringList& liste);

    FichierProfil fichier;
    nlohmann::ordered_json document;
};
