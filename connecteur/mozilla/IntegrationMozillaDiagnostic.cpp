// The Mozilla section of the diagnostic: per profile, the entries of its
// "extensions" folder with their versions and the states "extensions.json" records.

#include "IntegrationMozilla.h"

#include "DiagnosticCorvikInfos.h"
#include "FichiersMozilla.h"
#include "RoutinesFichier.h"

namespace {

const char* const kSeparateur = "--------------------------------------------------------\n";

void AjouteLigne(DiagnosticDeBase& diagnostic, const UniChaine& texte) {
    // Every line of this section is added at the Detaille level.
    diagnostic.AjouteLigne(LigneDiagnostic{texte, UniChaine(), 0}, DiagnosticDeBase::Detaille);
}

const char* TexteEtat(const ListeExtensionsProfil::Extension& extension) {
    // A disable by the user is reported first and hides the active flag, so an add-on both
    // disabled by the user and active reads as disabled by the user.
    if (extension.desactiveeParUtilisateur.Vaut())
        return "L’extension %s est désactivée par l’utilisateur.";
    return extension.active.Vaut() ? "L’extension %s est activée." : "L’extension %s est désactivée.";
}

} // namespace

void IntegrationMozilla::DonneDiagnostic(DiagnosticDeBase& diagnostic) {
    ImplIntegrationLogiciel::DonneDiagnostic(diagnostic);
    // The Mozilla section is added only to a DiagnosticCorvikInfos; any other diagnostic gets just
    // the base part.
    if (dynamic_cast<DiagnosticCorvikInfos*>(&diagnostic) == nullptr)
        return;
    AjouteLigne(diagnostic, kSeparateur);
    AjouteLigne(diagnostic, "Diagnostic spécifique aux logiciels Mozilla\n");
    AjouteLigne(diagnostic, kSeparateur);
    // One block per profile found by the last scan, in that order.
    for (const UniChemin& dossier : dossiersExtensions)
        AjouteDiagnosticProfil(diagnostic, dossier);
}

void IntegrationMozilla::AjouteDiagnosticProfil(DiagnosticDeBase& diagnostic,
                                                const UniChemin& dossierExtensions) {
    const UniChemin profil = dossierExtensions.DonneChaineEnEnlevantDernierComposantChemin();
    AjouteLigne(diagnostic,
                UniChaine::Formate("Diagnostic du profile : %s", profil.DonneDernierComposantChemin()) +
                    "\n");
    AjouteLigne(diagnostic, "\tInformations du dossier des extensions\n");
    for (const UniChemin& entree : DonneListeCheminsDossier(dossierExtensions)) {
        const UniChaine nom = entree.DonneDernierComposantChemin();
        // The .DS_Store folder metadata file gets no line.
        if (nom == UniChaine(".DS_Store"))
            continue;
        AjouteLigne(diagnostic, "\t\t" +
                                    UniChaine::Formate("- id : %s, version : %s", nom,
                                                       DonneVersionEntree(profil, entree)) +
                                    "\n");
    }
    const UniChemin reglages = profil + UniChaine("extensions.json");
    if (RoutinesFichier::FichierExiste(reglages)) {
        AjouteLigne(diagnostic, "\tInformations du fichier de réglages des extensions\n");
        AjouteEtatsExtensions(diagnostic, reglages);
    }
}

// A package gives the version of its manifest; the connector unpacked, that of
// its manifest.json or install.rdf; any other entry none.
UniChaine IntegrationMozilla::DonneVersionEntree(const UniChemin& profil, const UniChemin& entree) {
    const UniChaine nom = entree.DonneDernierComposantChemin();
    // A package is recognised by its xpi extension alone. An unpacked folder must be named exactly
    // as the connector id, so another add-on's folder reads empty.
    if (entree.DonneExtension() == UniChaine("xpi"))
        return DonneVersionManifesteArchive(entree);
    if (nom != identifiantExtension)
        return UniChaine();
    for (const auto& [fichier, json] :
         {std::pair<const char*, bool>{"manifest.json", true}, {"install.rdf", false}}) {
        const UniChemin chemin = entree + UniChaine(fichier);
        if (!RoutinesFichier::FichierExiste(chemin))
            continue;
        // The result of the copy is ignored: the version is still read when the copy fails.
        CopieSiDifferente(chemin, DonneCheminCopieDiagnostic(profil.DonneDernierComposantChemin(), nom) +
                                      UniChaine(fichier));
        return DonneVersionInstallRdf(chemin, json);
    }
    return UniChaine();
}

// Every add-on that the file lists; a fault ends this profile's lines.
void IntegrationMozilla::AjouteEtatsExtensions(DiagnosticDeBase& diagnostic, const UniChemin& fichier) {
    ParcoursExtensions(fichier, [&](const ListeExtensionsProfil::Extension& extension) {
        // The id goes into the chosen sentence through %s.
        AjouteLigne(diagnostic,
                    "\t\t" + UniChaine::Formate(TexteEtat(extension), UniChaine(extension.id)) + "\n");
    });
}
