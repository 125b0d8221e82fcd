#include "Modele.h"

#include <algorithm>

namespace {

// Thunderbird 78 and later also wait for the compose button; Postbox does not.
bool AttendBouton(Client client) {
    return client == Client::Thunderbird;
}

} // namespace

const char* NomClient(Client client) {
    return client == Client::Thunderbird ? "Thunderbird" : "Postbox";
}

Client AutreClient(Client client) {
    return client == Client::Thunderbird ? Client::Postbox : Client::Thunderbird;
}

Modele Modele::Initial(EcartsPermis ecarts) {
    Modele modele;
    modele.permis = ecarts;
    modele.De(Client::Thunderbird).profils.resize(2);
    modele.De(Client::Postbox).profils.resize(1);
    return modele;
}

bool Modele::GardeUneCopie(Client client) const {
    const auto& profils = De(client).profils;
    return std::any_of(profils.begin(), profils.end(),
                       [](const ProfilModele& p) { return p.copie != Copie::Absente; });
}

bool Modele::SeulementDesCopiesAbimees(Client client) const {
    const auto& profils = De(client).profils;
    return std::none_of(profils.begin(), profils.end(),
                        [](const ProfilModele& p) { return p.copie == Copie::Actuelle; }) &&
           GardeUneCopie(client);
}

std::string Modele::Etat(Client client) const {
    if (!GardeUneCopie(client))
        return "not-added";
    const auto& profils = De(client).profils;
    // The add-on's state is the one of the last profile that lists it, in the
    // order of the profile folders; the button counts when any profile shows it.
    const auto dernier =
        std::find_if(profils.rbegin(), profils.rend(), [](const ProfilModele& p) { return p.liste; });
    const bool actif = dernier != profils.rend() && dernier->active;
    const bool bouton =
        !AttendBouton(client) ||
        std::any_of(profils.begin(), profils.end(), [](const ProfilModele& p) { return p.boutonAffiche; });
    const bool copies = std::all_of(profils.begin(), profils.end(),
                                    [](const ProfilModele& p) { return p.copie == Copie::Actuelle; });
    return enregistre && copies && actif && bouton ? "added" : "incomplete";
}

int Modele::Ajoute(Client client) {
    if (Etat(client) == "added")
        return 0;
    // The elevated prerequisites register the host before the first step.
    enregistre = true;
    ClientModele& c = De(client);
    // The first step waits for the client to be closed.
    if (c.ouvert)
        return 1;
    for (ProfilModele& p : c.profils)
        p.copie = Copie::Actuelle;
    // Activation, then the button: without a user each stops the run.
    return Etat(client) == "added" ? 0 : 1;
}

int Modele::Retire(Client client) {
    // The registration is shared: it goes only when the other client keeps no copy.
    const bool enregistrementARetirer = enregistre && !GardeUneCopie(AutreClient(client));
    if (!GardeUneCopie(client) && !enregistrementARetirer)
        return 0;
    if (enregistrementARetirer)
        enregistre = false;
    ClientModele& c = De(client);
    if (c.ouvert)
        return 1;
    // The client's own lists stay as they are until it next starts.
    for (ProfilModele& p : c.profils)
        p.copie = Copie::Absente;
    return 0;
}

int Modele::Leve(Client) {
    // Without an interrupted run no integration is ever abandoned.
    return 0;
}

void Modele::Demarre(Client client) {
    ClientModele& c = De(client);
    if (c.ouvert)
        return;
    c.ouvert = true;
    for (ProfilModele& p : c.profils) {
        if (p.copie == Copie::Actuelle && !p.liste) {
            // A new package is listed disabled.
            p.liste = true;
            p.active = false;
        } else if (p.copie == Copie::Absente && p.liste) {
            // A vanished package leaves the list, and its button the toolbar.
            p = ProfilModele();
        }
        // A damaged package is ignored: the list keeps what it had.
    }
}

int Modele::ChangeActivation(Client client, bool actif) {
    bool trouve = false;
    for (ProfilModele& p : De(client).profils) {
        if (p.liste) {
            p.active = actif;
            trouve = true;
        }
    }
    return trouve ? 0 : 2;
}

int Modele::Ecrit(Client client) {
    Demarre(client);
    for (ProfilModele& p : De(client).profils) {
        // Placed once per profile, for an enabled add-on whose package declares the button.
        if (p.liste && p.active && p.copie == Copie::Actuelle && !p.boutonPlace) {
            p.boutonPlace = true;
            p.boutonAffiche = true;
        }
    }
    return 0;
}

int Modele::Quitte(Client client) {
    De(client).ouvert = false;
    return 0;
}

void Modele::EffaceCopie(Client client, std::size_t profil) {
    De(client).profils.at(profil).copie = Copie::Absente;
}

void Modele::AbimeCopie(Client client, std::size_t profil) {
    De(client).profils.at(profil).copie = Copie::Abimee;
}
