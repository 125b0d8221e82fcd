/*
 * Fills a fixture machine with what mail clients and the agent leave behind. Clients get an
 * executable copied from a PE fixture plus an "App Paths" registry key. Profiles get a folder,
 * optional JSON files and files in their "extensions" subfolder. The agent gets zip connector
 * packages. Static builders produce the bytes (extension lists, manifests, install.rdf), and the
 * instance helpers write them through MachineDeTest's file and registry calls.
 */
#pragma once
// A fixture machine for the Mozilla clients: installed clients with their
// "App Paths" keys, profiles with their files, the agent's connector packages.

#include "ConstructeurZip.h"
#include "MachineDeTest.h"

#include <QString>
#include <string>

class MachineMozillaDeTest : public MachineDeTest {
protected:
    // The same add-on ids go into the package manifests (Paquet) and can be passed to
    // ExtensionsJson, so a profile can list the add-on the agent ships.
    static constexpr const char* kIdThunderbird = "connecteur-thunderbird@brevalto.com";
    static constexpr const char* kIdPostbox = "connecteur-postbox@brevalto.com";
    // Profile roots passed as the profils argument of AjouteProfil and EcrisExtension.
    static constexpr const char* kProfilsThunderbird =
        "C:\\Users\\Utilisateur\\AppData\\Roaming\\Thunderbird\\Profiles";
    static constexpr const char* kProfilsPostbox =
        "C:\\Users\\Utilisateur\\AppData\\Roaming\\PostboxApp\\Profiles";
    // Root of the agent's connectors; InstalleAgent writes one subfolder per client under it.
    static constexpr const char* kConnecteurs = "C:\\Program Files\\Vireline\\Zarozezs";

    // The client as its installer leaves it: executable and "App Paths" key.
    void InstalleThunderbird(const char* pe = "pe/thunderbird.exe") const {
        InstalleClient("thunderbird.exe", "C:\\Program Files\\Mozilla Thunderbird", pe);
    }
    // Example: ("postbox.exe", "C:\\Program Files\\Postbox", pe) copies pe to C:\Program
    // Files\Postbox\postbox.exe. It then sets the key ...\App Paths\postbox.exe, with "." holding
    // that full path and "Path" holding the folder.
    void InstalleClient(const char* executable, const char* dossier, const char* pe) const {
        const UniChemin chemin = UniChemin(dossier) + UniChaine(executable);
        CopieDonnee(Binaire(pe), chemin);
        const UniChaine cle =
            UniChaine("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") +
            executable;
        MetsRegistre(cle, ".", chemin);
        MetsRegistre(cle, "Path", dossier);
    }

    // A profile folder with its files; an empty text leaves a file out.
    UniChemin AjouteProfil(const char* profils, const char* nom, const QByteArray& extensionsJson,
                           const QByteArray& xulstore = QByteArray()) const {
        // The folder is created even when both texts are empty, so a profile with no files still
        // exists on disk.
        const UniChemin profil = UniChemin(profils) + UniChaine(nom);
        CreeDossier(profil);
        if (!extensionsJson.isEmpty())
            EcrisFichier(profil + UniChaine("extensions.json"), extensionsJson);
        if (!xulstore.isEmpty())
            EcrisFichier(profil + UniChaine("xulstore.json"), xulstore);
        return profil;
    }

    // A file of a profile's "extensions" folder.
    struct FichierExtension {
        const char* profil;
        const char* nom;
        QByteArray contenu;
    };
    // Resulting path: profils\profil\extensions\nom.
    void EcrisExtension(const char* profils, const FichierExtension& fichier) const {
        EcrisFichier(UniChemin(profils) + UniChaine(fichier.profil) + UniChaine("extensions") +
                         UniChaine(fichier.nom),
                     fichier.contenu);
    }

    // "extensions.json" listing one add-on.
    static QByteArray ExtensionsJson(const char* id, bool actif, bool desactiveParUtilisateur = false) {
        // arg fills %1 with the id, %2 with the active flag and %3 with the user-disabled flag.
        // Example: ExtensionsJson(kIdPostbox, true) yields "active":true,"userDisabled":false. The
        // add-on version is fixed at 3.2.0.
        return QStringLiteral(
                   R"({"schemaVersion":35,"addons":[{"id":"%1","version":"3.2.0","type":"extension",)"
                   R"("location":"app-profile","active":%2,"userDisabled":%3}]})")
            .arg(id, actif ? "true" : "false", desactiveParUtilisateur ? "true" : "false")
            .toUtf8();
    }

    // A connector package as the agent installs it: manifest.json, and install.rdf when asked.
    static QByteArray Paquet(const char* id, const char* version, bool avecRdf = false) {
        // Here %1 takes the version and %2 the gecko id, in the order given to arg.
        MembresZip membres = {
            {"manifest.json", QStringLiteral(R"({"manifest_version":2,"name":"Brevalto","version":"%1",)"
                                             R"("browser_specific_settings":{"gecko":{"id":"%2"}}})")
                                  .arg(version, id)
                                  .toUtf8()}};
        // install.rdf is added only on request, so a package may carry the manifest alone or both
        // files.
        if (avecRdf)
            membres.push_back({"install.rdf", Rdf(version)});
        return OctetsZip(membres);
    }
    // The only variable part is em:version.
    static QByteArray Rdf(const char* version) {
        return QStringLiteral(
                   "<?xml version=\"1.0\"?>\n<RDF xmlns=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                   "xmlns:em=\"http://www.mozilla.org/2004/em-rdf#\">\n<Description "
                   "about=\"urn:mozilla:install-manifest\">\n<em:version>%1</em:version>\n"
                   "</Description>\n</RDF>\n")
            .arg(version)
            .toUtf8();
    }

    // The agent's packages in its connectors folder.
    void InstalleAgent(const char* version = "3.2.0") const {
        // All three packages carry the same version, and only the "68+" package also holds
        // install.rdf. The Postbox package uses its own id.
        EcrisFichier(UniChemin(kConnecteurs) + UniChaine("Thunderbird\\Brevalto.Thunderbird.78+.xpi"),
                     Paquet(kIdThunderbird, version));
        EcrisFichier(UniChemin(kConnecteurs) + UniChaine("Thunderbird\\Brevalto.Thunderbird.68+.xpi"),
                     Paquet(kIdThunderbird, version, true));
        EcrisFichier(UniChemin(kConnecteurs) + UniChaine("Postbox\\Brevalto.Postbox.7.xpi"),
                     Paquet(kIdPostbox, version));
    }
};
