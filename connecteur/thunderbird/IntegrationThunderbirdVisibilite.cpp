// Whether the connector's button is on a compose-window toolbar, as each
// profile's "xulstore.json" records the toolbars.

#include "IntegrationThunderbird.h"

#include "BarresCompositionProfil.h"
#include "RoutinesFichier.h"

bool IntegrationThunderbird::ConnecteurEstVisible() {
    EcritJournal("\tVérifie que le connecteur est visible", true, true);
    bool visible = false;
    for (const UniChemin& dossier : dossiersExtensions) {
        if (VisibleDansProfil(dossier.DonneChaineEnEnlevantDernierComposantChemin()))
            visible = true;
    }
    return visible;
}

// Every matching toolbar of the profile gets its journal line, each time it is looked at.
bool IntegrationThunderbird::VisibleDansProfil(const UniChemin& profil) {
    const UniChemin fichier = profil + UniChaine("xulstore.json");
    if (!RoutinesFichier::FichierExiste(fichier)) {
        EcritJournal("\tNe trouve pas de fichier « xulstore.json »", true, true);
        return false;
    }
    const std::shared_ptr<const BarresCompositionProfil> barres = BarresCompositionProfil::Donne(fichier);
    for (int i = 0; i < barres->barresAvecBouton; ++i)
        EcritJournal(UniChaine::Formate("\tLe connecteur est visible dans le profil : %s",
                                        profil.DonneDernierComposantChemin()),
                     true, true);
    if (barres->defaut != DefautFichierProfil::Aucun)
        EcritEchecLecture(fichier, barres->defaut == DefautFichierProfil::Ouverture);
    return barres->barresAvecBouton > 0;
}
