#include "IntegrationMozillaWin.h"

#include "DiagnosticCorvikInfos.h"
#include "FenetresWin32.h"
#include "FichiersMozilla.h"
#include "PrefsGeneralesQt.h"
#include "RoutinesConnexionVireline.h"
#include "RoutinesFenetres.h"
#include "RoutinesFichier.h"
#include "ZivDossiers.h"
#include "ZivFichier.h"

// Unlike the framework's search, only HKEY_LOCAL_MACHINE in the process's own
// view, and the folder is taken as written.
void IntegrationMozillaWin::InitialiseEmplacementLogiciel() {
    EcritJournal("IntegrationMozillaWin::InitialiseEmplacementLogiciel - debut < " + identifiant + " >", true,
                 true);
    emplacementLogiciel.Vide();
    const UniChaine cle = DonneCleEmplacementLogiciel();
    if (cle.Longueur() > 0) {
        const PrefsGeneralesQt prefs("HKEY_LOCAL_MACHINE\\" + cle, 0, 0, PrefsGeneralesQt::NativeFormat);
        emplacementLogiciel.Mets(prefs.Donne("Path", UniChaine(), true));
        cheminExecutableRegistre.Mets(prefs.Donne(".", UniChaine(), true));
    }
    EcritJournal("IntegrationMozillaWin::InitialiseEmplacementLogiciel - EMPLACMENT < " +
                     cheminExecutableRegistre + " >" + emplacementLogiciel,
                 true, true);
    EcritJournal("IntegrationMozillaWin::InitialiseEmplacementLogiciel - fin < " + identifiant + " >" +
                     emplacementLogiciel,
                 true, true);
}

// Firefox, Thunderbird and Postbox share one window class: every window of it is
// examined, since the one in front may belong to another of them.
bool IntegrationMozillaWin::LogicielEstEnExecution() {
    for (HWND fenetre = FindWindowExW(nullptr, nullptr, u"MozillaWindowClass", nullptr); fenetre != nullptr;
         fenetre = FindWindowExW(nullptr, fenetre, u"MozillaWindowClass", nullptr)) {
        UniChaine executable;
        if (DonneNomEXEAPartirHWND(fenetre, executable, true) && executable.TerminePar(nomExecutable)) {
            EcritJournal("IntegrationMozillaWin::LogicielEstEnExecution - VRAI < " + identifiant + " >", true,
                         true);
            return true;
        }
    }
    return false;
}

// The client version comes from its executable.
void IntegrationMozillaWin::InitialiseVersionLogiciel() {}

void IntegrationMozillaWin::DonneDiagnostic(DiagnosticDeBase& diagnostic) {
    if (dynamic_cast<DiagnosticCorvikInfos*>(&diagnostic) == nullptr || !LogicielEstPresent())
        return;
    const UniChemin cible =
        RoutinesConnexionVireline::DonneDossierTemporaireDuCorvikInfos() + DonneNomLogiciel();
    for (const UniChemin& profil : DonneListeCheminsDossier(dossierProfiles)) {
        bool estDossier = false;
        const UniChemin reglages = profil + UniChaine("extensions.json");
        if (!ziv::Fichier::FichierExiste(profil, estDossier) || !estDossier ||
            !RoutinesFichier::FichierExiste(reglages))
            continue;
        const UniChemin cibleProfil = cible + profil.DonneDernierComposantChemin();
        if (!RoutinesFichier::FichierExiste(cibleProfil))
            ziv::CreeDossier(cibleProfil, true);
        // Both lists of integrations give their diagnostic: the second copy finds the first.
        CopieSiDifferente(reglages, cibleProfil + UniChaine("extensions.json"));
    }
}
