#pragma once
// The mail client stand-in: plays Thunderbird or Postbox on a machine folder,
// doing to the profiles what the real client does that the connector module
// looks at. Messages go to the standard output, problems to the error output;
// each command answers an exit code.

#include "BarreComposition.h"
#include "InventaireModules.h"
#include "LogicielMessagerie.h"

#include <QString>
#include <chrono>
#include <functional>

class ClientMessagerie {
public:
    enum CodeSortie { Reussite = 0, Echec = 1, MauvaiseEntree = 2 };

    // `delaiModules`: how long a start takes to list new packages after its window opens.
    explicit ClientMessagerie(const LogicielMessagerie& logiciel,
                              std::chrono::milliseconds delaiModules = std::chrono::milliseconds(0));

    // Starts the client: opens the client's window, then lists the packages
    // newly put in each profile as sideloaded add-ons, disabled, and drops the
    // ones whose package has gone (a first start makes a profile).
    CodeSortie Demarre() const;
    // Closes the client's windows.
    CodeSortie Quitte() const;
    // The user enables or disables an add-on in every profile that lists it;
    // the compose toolbar is left as it is.
    CodeSortie Active(const QString& identifiant) const;
    CodeSortie Desactive(const QString& identifiant) const;
    // The user opens a compose window, starting the client when it is closed: in
    // every profile, the button of each enabled add-on with a compose action is
    // placed in the compose toolbar the first time.
    CodeSortie Ecrit() const;
    // The user takes an enabled add-on's button off the compose toolbar, or puts it back.
    CodeSortie MasqueBouton(const QString& identifiant) const;
    CodeSortie MontreBouton(const QString& identifiant) const;
    // Prints whether the client runs and the add-ons of each profile.
    CodeSortie Etat() const;

private:
    // Which of a profile's files a change touched, to write only those.
    struct Changements {
        bool modules = false;
        bool barre = false;
    };
    using Changement = std::function<Changements(InventaireModules&, BarreComposition&)>;

    bool EstOuvert() const;
    // False, with a message, when the profile's files are left as they were.
    bool RepereModules(const UniChemin& profil) const;
    bool PlaceBoutons(const UniChemin& profil) const;
    // Runs `changement` on every profile that lists the add-on (enabled, with
    // `seulementActif`), and says `quoi` was done to it.
    CodeSortie ChangeModule(const QString& identifiant, bool seulementActif, const QString& quoi,
                            const Changement& changement) const;
    CodeSortie ChangeActivation(const QString& identifiant, bool actif) const;
    void CreePremierProfil() const;

    const LogicielMessagerie& logiciel;
    std::chrono::milliseconds delaiModules;
};
