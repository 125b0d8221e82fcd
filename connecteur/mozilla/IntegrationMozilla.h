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

    // As InitialiseVersionIntegrationInstallay last found the profiles: every
    // profile holds an up-to-date copy of the connector.
    bool EstConnecteurDansChaqueProfil() const;
    // Some profile still held a file of the connector, readable or not.
    bool EstConnecteurDansUnProfil() const;
    // A folder directly under a profiles folder that holds "extensions.json".
    static bool EstProfil(const UniChemin& dossier);

    // Rebuilds the list of the profiles' "extensions" folders from the disk.
    void InitialiseDossierListeProfilesExtension();
    eEtatConnecteur DonneEtatConnecteur();
    // Starts the client when it is closed, then waits until its window shows
    // and a profile lists the connector add-on, for 20 s at most: a client just
    // started looks at the packages put in its profiles only after a while.
    void DemarreEtAttendsConnecteur();
    // Each profile's add-on inventory, "extensions.json", in profile order.
    std::vector<UniChemin> DonneListesExtensions() const;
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
    // What the last look at the profiles found; filled with the installed version.
    std::size_t profilsAvecCopieAJour = 0;
    bool copieDansUnProfil = false;

private:
    void AjouteDossierExtensions(const UniChemin& profil);
    void AjouteDiagnosticProfil(DiagnosticDeBase& diagnostic, const UniChemin& dossierExtensions);
    UniChaine DonneVersionEntree(const UniChemin& profil, const UniChemin& entree);
    void AjouteEtatsExtensions(DiagnosticDeBase& diagnostic, const UniChemin& fichier);
    void ParcoursExtensions(const UniChemin& fichier,
                            const std::function<void(const ListeExtensionsProfil::Extension&)>& traite);
};
