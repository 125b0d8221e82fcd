#pragma once
// Where each of the two mail clients keeps its profiles, and the names under
// which the connector lies in a profile's "extensions" folder. Both clients
// share one native-messaging registration, so each needs to know what the
// other keeps.

#include "IntegrationMozilla.h"

struct CopiesConnecteur {
    UniChaine paquet;
    // An unpacked copy's folder; empty when the client has none.
    UniChaine dossier;
    // An older package, still recognised and cleaned up.
    UniChaine ancien;

    // Empty names for an application other than Thunderbird and Postbox.
    static CopiesConnecteur De(eLogicielMozilla logiciel);
    // Whether one of these names stands in the folder, as a file or a folder.
    bool UneDans(const UniChemin& dossierExtensions) const;
};

// The client's profiles folder, relative to the user's roaming application data.
UniChemin DonneSousDossierProfilesClient(eLogicielMozilla logiciel);
