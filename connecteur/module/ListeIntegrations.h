#pragma once
// The agent's list of integrations: a singly linked list that the module only
// appends to. Its layout is shared with the agent: first node, last node, count;
// each node holds a shared pointer then the next node.

#include <cstdint>
#include <memory>

class IIntegrationLogiciel;

struct NoeudListeIntegrations {
    std::shared_ptr<IIntegrationLogiciel> element;
    NoeudListeIntegrations* suivant = nullptr;
};

struct ListeIntegrations {
    NoeudListeIntegrations* premier = nullptr;
    NoeudListeIntegrations* dernier = nullptr;
    std::uint64_t nombre = 0;
};

// Moves the element into a new node at the end of the list.
inline void AjouteAListeIntegrations(ListeIntegrations& liste,
                                     std::shared_ptr<IIntegrationLogiciel>&& element) {
    auto* noeud = new NoeudListeIntegrations{std::move(element), nullptr};
    if (liste.dernier == nullptr)
        liste.premier = noeud;
    else
        liste.dernier->suivant = noeud;
    liste.dernier = noeud;
    ++liste.nombre;
}

// Frees the nodes (the agent's side; the module never removes elements).
inline void VideListeIntegrations(ListeIntegrations& liste) {
    while (liste.premier != nullptr) {
        NoeudListeIntegrations* suivant = liste.premier->suivant;
        delete liste.premier;
        liste.premier = suivant;
    }
    liste.dernier = nullptr;
    liste.nombre = 0;
}
