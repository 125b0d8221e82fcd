// Where the software is installed, whether its executable is there, its version,
// the supported range and the connector folder.

#include "ImplIntegrationLogiciel.h"

#include "CVersionInfo.h"
#include "PrefsGeneralesQt.h"
#include "RoutinesConnexionVireline.h"
#include "RoutinesFichier.h"
#include "RoutinesGestionVersions.h"
#include "RoutinesRepertoire.h"

namespace {

// Reads the value "Path" under the given key in the given registry format, with an empty string as
// default.
UniChaine LisChemin(const UniChaine& cle, int format) {
    PrefsGeneralesQt prefs(cle, 0, 0);
    prefs.MetsFormat(format);
    return prefs.Donne("Path", UniChaine(), true);
}

} // namespace

// "Path" under the hive's key, in the software's registry view; a "VersionIndefinie"
// integration also tries the 32-bit view.
UniChaine ImplIntegrationLogiciel::LisEmplacementRegistre(const UniChaine& ruche, const UniChaine& cle) {
    const UniChaine chemin = ruche + "\\" + cle;
    // A logiciel64Bits of 1 reads the 64-bit view and anything else the 32-bit one.
    UniChaine emplacement = LisChemin(chemin, logiciel64Bits == 1 ? PrefsGeneralesQt::Registry64Format
                                                                  : PrefsGeneralesQt::Registry32Format);
    // Only a "VersionIndefinie" integration retries in the 32-bit view, and a hit there marks the
    // software as 32-bit.
    if (EstVersionIndefinie() && emplacement.EstVide()) {
        emplacement = LisChemin(chemin, PrefsGeneralesQt::Registry32Format);
        if (!emplacement.EstVide())
            logiciel64Bits = 0;
    }
    return emplacement;
}

void ImplIntegrationLogiciel::InitialiseEmplacementLogiciel() {
    emplacementLogiciel.Vide();
    const UniChaine cle = DonneCleEmplacementLogiciel();
    EcritJournal(UniChaine::Formate("\t\tLa clé de l’emplacement du logiciel : %s", cle), true, true);
    // The machine-wide hive is read first, and the current user's hive only when it gave nothing.
    if (!cle.EstVide())
        emplacementLogiciel = LisEmplacementRegistre("HKEY_LOCAL_MACHINE", cle);
    if (emplacementLogiciel.EstVide()) {
        EcritJournal("\t\tRecherche l’emplacement du logiciel au niveau de compte de l'utilisateur", true,
                     true);
        emplacementLogiciel = LisEmplacementRegistre("HKEY_CURRENT_USER", cle);
    }
    // emplacementLogiciel ends without a backslash, whichever hive it came from.
    RoutinesRepertoire::EnleveBackslashFinRepertoire(emplacementLogiciel);
}

void ImplIntegrationLogiciel::InitialisePresenceLogiciel() {
    logicielPresent = false;
    const UniChemin executable = emplacementLogiciel + nomExecutable;
    // A missing folder or executable leaves logicielPresent false and versionLogiciel untouched.
    if (!RoutinesRepertoire::RepertoireExiste(emplacementLogiciel) ||
        !RoutinesFichier::FichierExiste(executable))
        return;
    const std::uint32_t majeure =
        static_cast<std::uint32_t>(CVersionInfo(executable, UniChaine(), UniChaine()).DonneVersionMajeure());
    EcritJournal(UniChaine::Formate("\tLa version de l’exécutable : %s", UniChaine::DepuisNombre(majeure)),
                 true, true);
    // A "VersionIndefinie" integration accepts any executable and takes its major version.
    if (EstVersionIndefinie()) {
        numeroVersion = majeure;
        logicielPresent = true;
    } else {
        // An integration for one precise version keeps the number of its identifier.
        if (version == UniChaine("Multiversions"))
            numeroVersion = majeure;
        // Example: with identifier version "12" and executable major 13, the software is not
        // present, since 13 is not below the maximum built from 13, and versionLogiciel stays
        // "12".
        logicielPresent = EstVersionLogicielAdmise(UniChaine::DepuisNombre(majeure));
    }
    versionLogiciel = UniChaine::DepuisNombre(numeroVersion);
}

// Built from numeroVersion and numeroVersionMineur, whose minor part is 0 after construction.
UniChaine ImplIntegrationLogiciel::DonneVersionMinimale() {
    return RoutinesGestionVersions::DonneVersionCh(numeroVersion, numeroVersionMineur);
}

// The next major version with minor 0, so every minor release of numeroVersion stays below it.
UniChaine ImplIntegrationLogiciel::DonneVersionMaximale() {
    return RoutinesGestionVersions::DonneVersionCh(numeroVersion + 1, 0);
}

// From the minimum included to the maximum excluded.
bool ImplIntegrationLogiciel::EstVersionLogicielAdmise(UniChaine versionLue) {
    if (!versionPrecise)
        return true;
    bool admise = true;
    const UniChaine minimum = DonneVersionMinimale();
    // An empty bound is not checked; when both bounds exist, both must hold.
    if (!minimum.EstVide())
        admise = RoutinesGestionVersions::EstVersionPlusRecentOuEgale(minimum, versionLue);
    const UniChaine maximum = DonneVersionMaximale();
    if (!maximum.EstVide())
        admise = admise && RoutinesGestionVersions::EstVersionPlusRecent(versionLue, maximum);
    return admise;
}

// Starts again from the common folder on each call, so repeated calls do not stack parts.
void ImplIntegrationLogiciel::InitialiseDossierConnecteur() {
    dossierConnecteur = RoutinesConnexionVireline::DonneDossierZarozezs();
    dossierConnecteur.AjouteComposantChemin(application);
    if (dossierConnecteurDansBin)
        dossierConnecteur.AjouteComposantChemin("Bin");
}

bool ImplIntegrationLogiciel::DonneSiVersionConnecteurEstValide(const UniChaine& versionInstallee,
                                                                UniCaractere separateur) {
    EcritJournal("DonneSiVersionConnecteurEstValide< " + identifiant + " > " + versionIntegration + ", " +
                     versionInstallee,
                 true, true);
    // Only the separator comes from the caller; the reference is always versionIntegration.
    return RoutinesGestionVersions::DonneSiVersionConnecteurEstAJour(versionIntegration, versionInstallee,
                                                                     separateur);
}
