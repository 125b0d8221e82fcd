// The connector package: its version, its copies in the profiles, and how it is
// copied into and removed from them.

#include "IntegrationThunderbird.h"

#include "CopiesConnecteur.h"
#include "FichiersMozilla.h"
#include "MembresPaquet.h"
#include "RoutinesFichier.h"
#include "ZivDossiers.h"
#include "ZivFichier.h"

void IntegrationThunderbird::InitialiseVersionIntegration() {
    UniChemin paquet = dossierConnecteur;
    if (!RoutinesFichier::FichierExiste(paquet))
        return;
    paquet.AjouteComposantChemin(nomPaquetConnecteur);
    if (!RoutinesFichier::FichierExiste(paquet))
        return;
    cheminPaquetConnecteur = paquet;
    versionIntegration = DonneVersionPaquet(paquet);
}

UniChaine IntegrationThunderbird::DonneVersionPaquet(UniChaine paquet) {
    if (!RoutinesFichier::FichierExiste(paquet))
        return UniChaine();
    const std::shared_ptr<const MembresPaquet> membres = MembresPaquet::Donne(paquet);
    UniChaine rdf = membres->installRdf;
    if (!rdf.EstVide()) {
        // Whatever follows the document would make the XML reader fail.
        long fin = -1;
        if (rdf.Contient("</RDF>", fin))
            rdf.EnleveFin(rdf.Longueur() - fin - 6);
        return DonneVersionTexteRdf(rdf);
    }
    return membres->versionManifeste;
}

UniChaine IntegrationThunderbird::DonneVersionTexteRdf(UniChaine texte) {
    for (long i = 0; i < texte.Longueur(); ++i) {
        if (texte[i].Unite() > 127)
            texte.MetsCarAIndex(i, UniCaractere(' '));
    }
    return DonneVersionRdf(texte.PreteCString());
}

// The copy of one profile: its package, an older package's, or an unpacked folder's.
UniChaine IntegrationThunderbird::VersionDansProfil(const UniChemin& dossierExtensions) {
    const UniChemin paquet = dossierExtensions + nomPaquetProfil;
    if (RoutinesFichier::FichierExiste(paquet))
        return DonneVersionPaquet(paquet);
    if (!nomAncienPaquet.EstVide()) {
        const UniChemin ancien = dossierExtensions + nomAncienPaquet;
        return RoutinesFichier::FichierExiste(ancien) ? DonneVersionPaquet(ancien) : UniChaine();
    }
    const UniChemin dossier = dossierExtensions + nomDossierExtension;
    const UniChemin rdf = dossier + UniChaine("install.rdf");
    if (RoutinesFichier::FichierExiste(dossier) && RoutinesFichier::FichierExiste(rdf))
        return DonneVersionInstallRdf(rdf, false);
    return UniChaine();
}

// A copy that is not up to date is the one recorded, so an update is offered;
// when every copy is up to date, the first one found stays.
void IntegrationThunderbird::InitialiseVersionIntegrationInstallay() {
    EcritJournal("IntegrationThunderbird::InitialiseVersionIntegrationInstallay - debut < " + identifiant +
                     " >",
                 true, true);
    versionIntegrationInstallee.Vide();
    profilsAvecCopieAJour = 0;
    copieDansUnProfil = false;
    const CopiesConnecteur copies{nomPaquetProfil, nomDossierExtension, nomAncienPaquet};
    for (const UniChemin& dossier : dossiersExtensions) {
        copieDansUnProfil = copieDansUnProfil || copies.UneDans(dossier);
        const UniChaine trouvee = VersionDansProfil(dossier);
        if (trouvee.EstVide())
            continue;
        const bool aJour = DonneSiVersionConnecteurEstValide(trouvee, '.');
        profilsAvecCopieAJour += aJour ? 1 : 0;
        if (!aJour || versionIntegrationInstallee.EstVide())
            versionIntegrationInstallee = trouvee;
    }
    EcritJournal("IntegrationThunderbird::InitialiseVersionIntegrationInstallay - fin < " + identifiant +
                     " >",
                 true, true);
}

bool IntegrationThunderbird::RetireAnciennesCopies(const UniChemin& dossier) {
    bool resultat = true;
    bool estDossier = false;
    const UniChemin deplie = dossier + nomDossierExtension;
    // A file of that name (the client's pointer to an add-on kept elsewhere) goes too.
    if (!nomDossierExtension.EstVide() && ziv::Fichier::FichierExiste(deplie, estDossier))
        resultat = estDossier
                       ? ziv::DetruisDossier(deplie, deplie.DonneChaineEnEnlevantDernierComposantChemin())
                       : RoutinesFichier::DetruisFichier(deplie, 3);
    // Postbox's older package bears the current name: it is the copy just made.
    const UniChemin ancien = dossier + nomAncienPaquet;
    if (!nomAncienPaquet.EstVide() && nomAncienPaquet != nomPaquetProfil &&
        RoutinesFichier::FichierExiste(ancien))
        resultat = RoutinesFichier::DetruisFichier(ancien, 3) && resultat;
    return resultat;
}

bool IntegrationThunderbird::DesinstalleConnecteur() {
    bool resultat = true;
    for (const UniChemin& dossier : dossiersExtensions) {
        resultat = RetireAnciennesCopies(dossier) && resultat;
        const UniChemin paquet = dossier + nomPaquetProfil;
        if (!nomPaquetProfil.EstVide() && RoutinesFichier::FichierExiste(paquet))
            resultat = RoutinesFichier::DetruisFichier(paquet, 3) && resultat;
    }
    return resultat;
}

UniChaine IntegrationThunderbird::DonneDefautPaquet() {
    if (nomPaquetConnecteur.EstVide())
        return UniChaine::Formate("aucun paquet du connecteur pour %s %d", DonneNomLogiciel(), numeroVersion);
    if (cheminPaquetConnecteur.EstVide())
        return UniChaine::Formate("le paquet du connecteur est introuvable : %s",
                                  dossierConnecteur + nomPaquetConnecteur);
    if (!RoutinesFichier::PeutLire(cheminPaquetConnecteur) ||
        DonneVersionPaquet(cheminPaquetConnecteur).EstVide())
        return UniChaine::Formate("le paquet du connecteur est illisible : %s", cheminPaquetConnecteur);
    return UniChaine();
}

// Each profile's copy is replaced whole (the copy is atomic), then its older
// forms go: a failed copy leaves that profile with the connector it had.
bool IntegrationThunderbird::InstalleConnecteur() {
    EcritJournal("IntegrationThunderbird::InstalleConnecteur -  < " + identifiant + " >", true, true);
    // Without a package whose version can be read, the copies in place stay:
    // replacing them would leave the user without a connector.
    if (const UniChaine defaut = DonneDefautPaquet(); !defaut.EstVide()) {
        EcritEchec(defaut);
        return false;
    }
    // Read once for every profile; a profile whose copy holds these bytes already is left alone.
    QByteArray paquet;
    const bool paquetLu = RoutinesFichier::LisOctets(cheminPaquetConnecteur, paquet);
    for (const UniChemin& dossier : dossiersExtensions) {
        if (!RoutinesFichier::FichierExiste(dossier))
            ziv::CreeDossier(dossier, true);
        const UniChemin copie = dossier + nomPaquetProfil;
        if (!paquetLu || !EcrisSiDifferent(copie, paquet)) {
            EcritEchec(UniChaine::Formate("la copie du connecteur dans le profil a échoué : %s", copie));
            return false;
        }
        RetireAnciennesCopies(dossier);
    }
    InitialiseVersionIntegrationInstallay();
    return DonneSiVersionConnecteurEstValide(versionIntegrationInstallee, '.');
}
