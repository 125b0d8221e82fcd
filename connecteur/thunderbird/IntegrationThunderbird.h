#pragma once
// The integration of the two mail clients this module serves, Thunderbird and
// Postbox: supported versions, the connector package, its copies in the profiles,
// the visibility of its button, and the add and removal steps.

#include "IntegrationMozillaWin.h"

#include <memory>

class ActiveConnecteurThunderbird;

class IntegrationThunderbird : public IntegrationMozillaWin {
public:
    IntegrationThunderbird(const UniChaine& identifiant, ServiceHote* serviceHote);

    bool DiagnosticEstDisponible() override;
    UniChaine DonneTexteCompatibilite() override;
    bool EstIntegrationInstallee(UniChaine& message, bool& elevationRequise) override;
    std::int32_t DonneTypeIntegration() override;
    void DonneDiagnostic(DiagnosticDeBase& diagnostic) override;
    void Initialise() override;
    UniChaine DonneVersionMinimale() override;
    UniChaine DonneVersionMaximale() override;
    void InitialiseEtapesSuppression() override;
    void InitialiseEtapesDiagnostic() override;
    void InitialiseEtapesAjout() override;
    void InitialiseInfosUtilisation() override;
    void InitialiseNomPaquetConnecteur() override;
    void InitialiseVersionIntegration() override;
    void InitialiseVersionIntegrationInstallay() override;
    bool DesinstalleConnecteur() override;
    bool InstalleConnecteur() override;

    // Operations added after those of IntegrationMozilla, in this order.
    virtual bool EstClientNatifInstalle() = 0;
    virtual bool DesinstalleClientNatif(bool pourTousLesUtilisateurs) = 0;
    virtual bool InstalleClientNatif(bool pourTousLesUtilisateurs) = 0;
    virtual void InitialiseNomsPaquetsProfil();

    // The other mail client, which shares the native-messaging registration,
    // still keeps the connector in one of its profiles.
    bool ClientNatifUtiliseParAutreClient();
    // Whether the connector's button is on a compose-window toolbar in a profile.
    bool ConnecteurEstVisible();
    // The version of a connector package; empty when none can be read.
    UniChaine DonneVersionPaquet(UniChaine paquet);
    // The "em:version" of an install.rdf text; empty on any failure.
    UniChaine DonneVersionTexteRdf(UniChaine texte);

protected:
    UniChaine nomPaquetProfil;
    UniChaine nomDossierExtension;
    UniChaine nomAncienPaquet;
    UniChemin nomManifesteClientNatif;
    UniChemin cheminManifesteClientNatif;
    std::shared_ptr<ActiveConnecteurThunderbird> etapeActivation;

private:
    bool VisibleDansProfil(const UniChemin& profil);
    UniChaine VersionDansProfil(const UniChemin& dossierExtensions);
    // Why the package cannot be copied; empty when it can.
    UniChaine DonneDefautPaquet();
    // The older package and the unpacked folder of one profile; false when one stays.
    bool RetireAnciennesCopies(const UniChemin& dossierExtensions);
};
