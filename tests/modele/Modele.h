#pragma once
// What the demo machine should be after each act, kept small enough to read at
// once: each client with its profiles, the shared native-messaging registration,
// and what every agent command and every user act does to them.

#include <array>
#include <string>
#include <vector>

enum class Client { Thunderbird, Postbox };

const char* NomClient(Client client);
Client AutreClient(Client client);

enum class Copie { Absente, Actuelle, Abimee };

struct ProfilModele {
    Copie copie = Copie::Absente;
    // What the client's "extensions.json" says of the add-on.
    bool liste = false;
    bool active = false;
    // The button on the compose toolbar, and whether the client placed it once.
    bool boutonAffiche = false;
    bool boutonPlace = false;
};

struct ClientModele {
    bool ouvert = false;
    std::vector<ProfilModele> profils;
};

// Where sequences may go although the product and this model part there
// (see TestsModele.cpp).
struct EcartsPermis {
    // A client holding damaged copies and no sound one.
    bool copiesToutesAbimees = false;
};

struct Modele {
    std::array<ClientModele, 2> clients;
    bool enregistre = false;
    EcartsPermis permis;

    // The demo machine as it is made: two Thunderbird profiles, one Postbox profile.
    static Modele Initial(EcartsPermis ecarts = EcartsPermis());

    ClientModele& De(Client client) { return clients.at(static_cast<std::size_t>(client)); }
    const ClientModele& De(Client client) const { return clients.at(static_cast<std::size_t>(client)); }

    // The "state" code of `list --json`.
    std::string Etat(Client client) const;

    // Agent commands (`--non-interactif`); each returns the expected exit code.
    int Ajoute(Client client);
    int Retire(Client client);
    int Leve(Client client);

    // The user's acts through the client stand-in; each returns its exit code.
    int ChangeActivation(Client client, bool actif);
    int Ecrit(Client client);
    int Quitte(Client client);

    // Outside events on one profile's connector copy.
    void EffaceCopie(Client client, std::size_t profil);
    void AbimeCopie(Client client, std::size_t profil);

    // Damaged copies, and no sound one: the README does not say whether the
    // client then holds the connector.
    bool SeulementDesCopiesAbimees(Client client) const;

private:
    bool GardeUneCopie(Client client) const;
    void Demarre(Client client);
};
