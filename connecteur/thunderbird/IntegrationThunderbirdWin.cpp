/*
 * Supplies the Windows side of the mail-client integration: the registry key that locates each
 * client's executable, the executable's upper-case name, and the registration of the
 * native-messaging host under the Mozilla NativeMessagingHosts keys. Registration writes the
 * manifest path as the host key's default value in the machine or the user hive, then confirms it
 * by reading back. Removal deletes the host's key from every hive it could sit in. In detailed
 * mode only, the diagnostic adds a recursive listing of both hives' host keys after the base
 * classes' own lines.
 */
#include "IntegrationThunderbirdWin.h"

#include "ClientNatif.h"
#include "CopiesConnecteur.h"
#include "DiagnosticDeBase.h"
#include "FuncSurTousLesRegistresRecursif.h"
#include "PrefsGeneralesQt.h"
#include "ValeurRegistre.h"

namespace {

// Relative to a hive root; InstalleClientNatif prefixes it with the root it chooses.
const char* const kCleClientsNatifs = "Software\\Mozilla\\NativeMessagingHosts\\";
const char* const kParentMachine = "HKEY_LOCAL_MACHINE\\Software\\Mozilla\\NativeMessagingHosts\\";
// The 32-bit registry view of the machine key, where a machine-wide registration may also sit.
const char* const kParentMachine32 =
    "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Mozilla\\NativeMessagingHosts\\";
const char* const kParentUtilisateur = "HKEY_CURRENT_USER\\Software\\Mozilla\\NativeMessagingHosts\\";

// Reads a key's default value, named ".", with an empty string as the fallback.
UniChaine DonneDefaut(const UniChaine& cle) {
    return PrefsGeneralesQt(cle, 0, 0, PrefsGeneralesQt::NativeFormat).Donne(".", UniChaine());
}

// Removes the host's subkey under parent only when it exists, so calling it on a hive without one
// does nothing.
void DetruisClient(const UniChaine& parent) {
    PrefsGeneralesQt prefs(parent, 0, 1, PrefsGeneralesQt::NativeFormat);
    if (prefs.Existe(kNomClientNatif))
        prefs.Detruit(kNomClientNatif);
}

} // namespace

IntegrationThunderbirdWin::IntegrationThunderbirdWin(const UniChaine& identifiant_, ServiceHote* serviceHote_)
    : IntegrationThunderbird(identifiant_, serviceHote_) {
    // The manifest's file name is the host name plus ".64.json". It is set before Initialise runs.
    nomManifesteClientNatif = UniChaine(kNomClientNatif) + UniChaine(u".64.json");
    Initialise();
}

// Any other mail client gets an empty key.
UniChaine IntegrationThunderbirdWin::DonneCleEmplacementLogiciel() {
    switch (logicielMozilla) {
    case Thunderbird:
        return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\thunderbird.exe";
    case Postbox:
        return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\postbox.exe";
    default:
        return UniChaine();
    }
}

void IntegrationThunderbirdWin::InitialiseNomExecutable() {
    if (logicielMozilla == Thunderbird)
        nomExecutable = "THUNDERBIRD.EXE";
    else if (logicielMozilla == Postbox)
        nomExecutable = "POSTBOX.EXE";
}

UniChemin IntegrationThunderbirdWin::DonneSousDossierProfiles() {
    return DonneSousDossierProfilesClient(logicielMozilla);
}

// The machine-wide registration is checked first. Otherwise the per-user value counts only if the
// user key exists. Either one must equal cheminManifesteClientNatif exactly, so a registration
// that points at another manifest reads as not installed.
bool IntegrationThunderbirdWin::EstClientNatifInstalle() {
    if (DonneDefaut(kParentMachine + UniChaine(kNomClientNatif)) == cheminManifesteClientNatif)
        return true;
    const PrefsGeneralesQt utilisateur(kParentUtilisateur + UniChaine(kNomClientNatif), 0, 0,
                                       PrefsGeneralesQt::NativeFormat);
    const UniChaine manifeste = utilisateur.Existe(".") ? utilisateur.Donne(".", UniChaine()) : UniChaine();
    return manifeste == cheminManifesteClientNatif;
}

// Machine-wide, a copy left in the 32-bit view goes first.
bool IntegrationThunderbirdWin::InstalleClientNatif(bool pourTousLesUtilisateurs) {
    if (pourTousLesUtilisateurs)
        DetruisClient(kParentMachine32);
    // The root picks the hive; the key path under it is the same for both.
    const UniChaine racine = pourTousLesUtilisateurs ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\";
    PrefsGeneralesQt cle(racine + kCleClientsNatifs + UniChaine(kNomClientNatif), 0, 1,
                         PrefsGeneralesQt::NativeFormat);
    cle.Mets(".", cheminManifesteClientNatif);
    // Read back from this very hive: the other one may hold a registration
    // already, which would hide a refused write.
    return cle.Donne(".") == cheminManifesteClientNatif && EstClientNatifInstalle();
}

// Per-user removal always runs, so a machine-wide uninstall also clears the user's own key. The
// result is true only when neither hive still points at this manifest.
bool IntegrationThunderbirdWin::DesinstalleClientNatif(bool pourTousLesUtilisateurs) {
    if (pourTousLesUtilisateurs) {
        DetruisClient(kParentMachine);
        DetruisClient(kParentMachine32);
    }
    DetruisClient(kParentUtilisateur);
    return !EstClientNatifInstalle();
}

void IntegrationThunderbirdWin::DonneDiagnostic(DiagnosticDeBase& diagnostic) {
    IntegrationThunderbird::DonneDiagnostic(diagnostic);
    IntegrationMozillaWin::DonneDiagnostic(diagnostic);
    // Only the detailed category gets the registry listing.
    if (diagnostic.categories != DiagnosticDeBase::Detaille)
        return;
    // The view follows the client's bitness: logiciel64Bits equal to 1 reads the 64-bit view, and
    // any other value reads the 32-bit one.
    const REGSAM vue = logiciel64Bits == 1 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    const struct {
        const char* entete;
        HKEY racine;
    } sections[] = {
        {"\n----------------Liste des clients natifs installés au niveau de la machine-----------------",
         HKEY_LOCAL_MACHINE},
        {"\n----------------Liste des clients natifs installés au niveau du compte  "
         "utilisateur-----------------",
         HKEY_CURRENT_USER},
    };
    for (const auto& section : sections) {
        // Each section's header line comes before the recursive listing of that hive's host keys,
        // which AjouteValeurRegistre adds with the diagnostic as its context.
        diagnostic.AjouteLigne(LigneDiagnostic{section.entete, UniChaine(), 0}, DiagnosticDeBase::Detaille);
        FuncSurTousLesRegistresRecursif(section.racine, kCleClientsNatifs, AjouteValeurRegistre, &diagnostic,
                                        true, vue);
    }
}
