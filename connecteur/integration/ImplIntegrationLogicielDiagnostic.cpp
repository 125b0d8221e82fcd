// The common part of an integration's diagnostic report.

#include "ImplIntegrationLogiciel.h"

#include "CVersionInfo.h"
#include "Catalogues.h"
#include "DiagnosticDeBase.h"
#include "FuncSurTousLesRegistresRecursif.h"
#include "PseudoPrefsAgentVireline.h"
#include "ValeurRegistre.h"

namespace {

// Every property goes into both the summary and the detailed report.
constexpr std::uint32_t kToutesCategories = DiagnosticDeBase::Sommaire | DiagnosticDeBase::Detaille;

UniChaine Tr(const char* texte) {
    return _Tr(DonneCatalogueCourant(), texte);
}

UniChaine VraiFaux(bool valeur) {
    return Tr(valeur ? "Vrai" : "Faux");
}

// Only the label is translated; the value is shown as given.
void Ajoute(DiagnosticDeBase& diagnostic, const char* libelle, const UniChaine& valeur) {
    diagnostic.AjoutePropriete(Tr(libelle), valeur, kToutesCategories);
}

} // namespace

void ImplIntegrationLogiciel::DonneDiagnostic(DiagnosticDeBase& diagnostic) {
    // Emptied first, so each call builds a fresh report.
    diagnostic.VideDiagnostic();
    try {
        if (!LogicielEstPresent()) {
            // When the software is absent, an abandoned integration reports the abandon, and any
            // other integration reports only that the software is absent.
            if (EstIntegrationAbandonnee())
                Ajoute(diagnostic, "Intégration abandonnée", Tr("Cause : erreur inattendue"));
            else
                Ajoute(diagnostic, "Logiciel présent", VraiFaux(false));
        } else if (!AjouteProprietesLogicielPresent(diagnostic)) {
            // A "VersionIndefinie" integration stops after its properties, without the registry
            // section.
            return;
        }
        // This is an equality test, so the registry section is added only when the report asks for
        // the detailed category alone.
        if (diagnostic.categories == DiagnosticDeBase::Detaille)
            AjouteRegistreVireline(diagnostic);
    } catch (...) {
        Ajoute(diagnostic, "Diagnostic interrompu", Tr("Cause : erreur inattendue"));
    }
}

// False when the report ends with the properties (an integration for the diagnostic only).
bool ImplIntegrationLogiciel::AjouteProprietesLogicielPresent(DiagnosticDeBase& diagnostic) {
    Ajoute(diagnostic, "Logiciel présent", VraiFaux(true));
    const UniChemin dossier = DonneEmplacementLogiciel();
    Ajoute(diagnostic, "Emplacement du logiciel", dossier);
    diagnostic.AjoutePropriete(Tr("Architecture"), logiciel64Bits == 1 ? "64 bits" : "32 bits",
                               kToutesCategories);
    // The version is read again from the executable, apart from versionLogiciel.
    const CVersionInfo versionExecutable(dossier + DonneNomExecutable(), UniChaine(), UniChaine());
    Ajoute(diagnostic, "Version logiciel", UniChaine::DepuisNombre(versionExecutable.DonneVersionMajeure()));
    if (EstVersionIndefinie()) {
        Ajoute(diagnostic, "Logiciel compatible", VraiFaux(false));
        return false;
    }
    Ajoute(diagnostic, "Logiciel en exécution", VraiFaux(LogicielEstEnExecution()));
    UniChaine message;
    bool elevation = false;
    // The message from a false answer is shown as the reason.
    if (EstIntegrationInstallee(message, elevation))
        Ajoute(diagnostic, "Intégration complétée", VraiFaux(true));
    else
        Ajoute(diagnostic, "Intégration incomplète", message);
    Ajoute(diagnostic, "Version du connecteur", DonneVersionIntegration());
    Ajoute(diagnostic, "Version du connecteur installé", DonneVersionIntegrationInstallee());
    // Type-two integrations also report two settings read from the agent's preferences.
    if (EstIntegrationDeTypeDeux()) {
        Ajoute(diagnostic, "Correction avant l’envoi du courriel",
               VraiFaux(PseudoPrefsAgentVireline::CorrectionAutomatiqueEstActivee()));
        Ajoute(diagnostic, "Détection de pièces jointes oubliées",
               VraiFaux(PseudoPrefsAgentVireline::DetectionPiecesManquantesEstActivee()));
    }
    return true;
}

// Every value of the agent's settings for this software, in a detailed report only.
void ImplIntegrationLogiciel::AjouteRegistreVireline(DiagnosticDeBase& diagnostic) {
    diagnostic.AjouteLigne(
        LigneDiagnostic{"\n----------------Informations dans le registre de Vireline -----------------",
                        UniChaine(), 0},
        DiagnosticDeBase::Detaille);
    const UniChaine cle = "Software\\Corvik informatique inc.\\Vireline\\11.0\\zarozezs\\" + application;
    // Walks this application's key in the current user's hive through the 64-bit view, passing
    // each value to AjouteValeurRegistre with the report as context.
    FuncSurTousLesRegistresRecursif(HKEY_CURRENT_USER, cle, AjouteValeurRegistre, &diagnostic, true,
                                    KEY_WOW64_64KEY);
}
