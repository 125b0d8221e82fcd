// Whether the connector's button is on a compose-window toolbar, as each
// profile's "xulstore.json" records the toolbars.

#include "IntegrationThunderbird.h"

#include "FichiersMozilla.h"
#include "IdentifiantsExtensions.h"
#include "RoutinesFichier.h"
#include "ZivExceptions.h"

#include <stdexcept>

namespace {

const char* const kFenetreComposition = "chrome://messenger/content/messengercompose/messengercompose.xhtml";

// The id Thunderbird gives the compose action's button.
UniChaine IdBoutonConnecteur() {
    UniChaine id(IdentifiantsExtensions::kThunderbird);
    id.Remplace(UniCaractere('@'), UniCaractere('_'));
    id.Remplace(UniCaractere('.'), UniCaractere('_'));
    return id + "-composeAction-toolbarbutton";
}

} // namespace

bool IntegrationThunderbird::ConnecteurEstVisible() {
    EcritJournal("\tVérifie que le connecteur est visible", true, true);
    bool visible = false;
    for (const UniChemin& dossier : dossiersExtensions) {
        if (VisibleDansProfil(dossier.DonneChaineEnEnlevantDernierComposantChemin()))
            visible = true;
    }
    return visible;
}

// Every matching toolbar of the profile gets its journal line.
bool IntegrationThunderbird::VisibleDansProfil(const UniChemin& profil) {
    const UniChemin fichier = profil + UniChaine("xulstore.json");
    if (!RoutinesFichier::FichierExiste(fichier)) {
        EcritJournal("\tNe trouve pas de fichier « xulstore.json »", true, true);
        return false;
    }
    bool visible = false;
    try {
        const nlohmann::json xulstore = nlohmann::json::parse(LisTexteUtf8(fichier));
        // A null root has no compose window; any other root that is not an object is a fault.
        if (!xulstore.is_null() && !xulstore.is_object())
            throw std::runtime_error("le document n’est pas un objet");
        // Looked at in place: copying a value nested deep enough would exhaust the stack.
        const auto composition = xulstore.find(kFenetreComposition);
        if (composition == xulstore.end() || !composition->is_object())
            return false;
        const UniChaine bouton = IdBoutonConnecteur();
        for (const auto& [cle, element] : composition->items()) {
            if (!UniChaine(cle).Contient("toolbar", UniChaine::MalgrayCasse))
                continue;
            const UniChaine ensemble(element.value("currentset", std::string()));
            if (ensemble.Contient(bouton)) {
                visible = true;
                EcritJournal(UniChaine::Formate("\tLe connecteur est visible dans le profil : %s",
                                                profil.DonneDernierComposantChemin()),
                             true, true);
            }
        }
    } catch (const ziv::exceptions::OuvertureEchouee&) {
        EcritEchecLecture(fichier, true);
    } catch (...) {
        EcritEchecLecture(fichier, false);
    }
    return visible;
}
