/*
 * Gives the names the connector takes in a profile's "extensions" folder for Thunderbird and
 * Postbox. It also gives where each client keeps its profiles.
 */
#include "CopiesConnecteur.h"

#include "IdentifiantsExtensions.h"
#include "RoutinesFichier.h"

CopiesConnecteur CopiesConnecteur::De(eLogicielMozilla logiciel) {
    switch (logiciel) {
    case Thunderbird: {
        const UniChaine id = IdentifiantsExtensions::kThunderbird;
        // With id I, the result is package "I.xpi", unpacked folder "I", and the older package
        // named after the former Windows identifier.
        return {id + ".xpi", id, UniChaine(IdentifiantsExtensions::kAncienThunderbirdWindows) + ".xpi"};
    }
    case Postbox: {
        // Postbox's older package bears the current name.
        const UniChaine id = IdentifiantsExtensions::kPostbox;
        // Postbox has no unpacked folder, and its older package has the same name as the current
        // one.
        return {id + ".xpi", UniChaine(), id + ".xpi"};
    }
    default:
        return {};
    }
}

bool CopiesConnecteur::UneDans(const UniChemin& dossierExtensions) const {
    // Empty names are skipped, so the empty copies of another application never match.
    for (const UniChaine& nom : {dossier, ancien, paquet}) {
        if (!nom.EstVide() && RoutinesFichier::FichierExiste(dossierExtensions + nom))
            return true;
    }
    return false;
}

UniChemin DonneSousDossierProfilesClient(eLogicielMozilla logiciel) {
    // Any value other than Thunderbird gives the Postbox folder.
    return logiciel == Thunderbird ? "Thunderbird\\Profiles" : "PostboxApp\\Profiles";
}
