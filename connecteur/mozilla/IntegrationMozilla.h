#pragma once
// The common base of the integrations of Mozilla-family clients: the application,
// its connector add-on, the profiles folder and the profiles that carry an add-on
// inventory, the readers of that inventory and the Mozilla part of the diagnostic.

#include "ImplIntegrationLogiciel.h"
#include "ListeExtensionsProfil.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

enum eLogicielMozilla : std::int32_t { Aucun = 0, Firefox = 1, Thunderbird = 2, Postbox = 3 };

// The connector add-on's state over all profiles.
enum eEtatConnecteur : std::int32_t { Absent = 1, Actif = 2, Inactif = 3 };

class IntegrationMozilla : public ImplIntegrationLogiciel {
public:
    IntegrationMozilla(const UniChaine& identifiant, ServiceHote* serviceHote);

    void DonneDiagnostic(DiagnosticDeBase& diagnostic) override;
    void Initialise() override;

    // Operations added after those of ImplIntegrationLogiciel, in this order.
    virtual bool DesinstalleConnecteur() = 0;
    virtual UniChemin DonneSousDossierProfiles() = 0;
    virtual bool DossierProfilesExiste();
    virtual bool InstalleConnecteur() = 0;
    virtual void InitialiseDossierProfiles();
    // Every profile holds an up-to-date copy of the connector.
    virtual bool EstConnecteurDansChaqueProfil();
    // Some profile still holds a file of the connector, readable or not.
    virtual bool EstConnecteurDansUnProfil();

    // Rebuilds the list of the profiles' "extensions" folders from the disk.
    void InitialiseDossierListeProfilesExtension();
    eEtatConnecteur DonneEtatConnecteur();
    // The version of an unpacked add-on's "manifest.json" (`json`) or "install.rdf".
    UniChaine DonneVersionInstallRdf(const UniChemin& fichier, bool json);
    // A folder of the diagnostic for an unpacked connector of a profile, created.
    UniChemin DonneCheminCopieDiagnostic(const UniChaine& profil, const UniChaine& entree);

    eLogicielMozilla DonneLogicielMozilla() const { return logicielMozilla; }
    const UniChemin& DonneDossierProfiles() const { return dossierProfiles; }
    const UniChaine& DonneCheminExecutableRegistre() const { return cheminExecutableRegistre; }
    const UniChaine& DonneIdentifiantExtension() const { return identifiantExtension; }
    const std::vector<UniChemin>& DonneDossiersExtensions() const { return dossiersExtensions; }

protected:
    // The journal line of a profile file that could not be opened or read, and its cause.
    void EcritEchecLecture(const UniChemin& fichier, bool ouverture);

    eLogicielMozilla logicielMozilla = Aucun;
    UniChemin dossierProfiles;
    UniChaine cheminExecutableRegistre;
    UniChaine identifiantExtension;
    std::vector<UniChemin> dossiersExtensions;

private:
    void AjouteDossierExtensions(const UniChemin& profil);
    void AjouteDiagnosticProfil(DiagnosticDeBase& diagnostic, const UniChemin& dossierExtensions);
    UniChaine DonneVersionEntree(const UniChemin& profil, const UniChemin& entree);
    void AjouteEtatsExtensions(DiagnosticDeBase& diagnostic, const UniChemin& fichier);
    void ParcoursExtensions(const UniChemin& fichier,
                            const std::function<void(const ListeExtensionsProfil::Extension&)>& traite);
};
