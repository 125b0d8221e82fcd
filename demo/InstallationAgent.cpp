/*
 * Lays the agent's files onto a chosen machine folder. It copies each client's connector packages,
 * writes the native-messaging manifest listing the add-ons allowed to reach the host, and copies
 * the French and English help pages with the PNG images they link. Installe selects the machine
 * through MachineChoisie for the whole installation, without adding elevation. Build inputs come
 * from FichiersConstruits, and target paths come from RoutinesConnexionVireline and
 * RessourcesModuleBrevalto.
 */
#include "InstallationAgent.h"

#include "EcrituresMachine.h"
#include "FichiersConstruits.h"
#include "LogicielMessagerie.h"
#include "MachineChoisie.h"
#include "RessourcesModuleBrevalto.h"
#include "RoutinesConnexionVireline.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// Used both as the manifest's "name" and as the stem of its file name, so the two stay equal.
const char* const kNomHoteNatif = "com.brevalto.vireline";

// Ties a client folder name under the Zarozezs folder to the package files copied into it.
struct PaquetsApplication {
    const char* application;
    std::vector<const char*> paquets;
};

const std::vector<PaquetsApplication>& Paquets() {
    // Built once. The application name is both the subfolder and the client it serves; the first
    // entry, for example, copies two packages into Zarozezs\Thunderbird\.
    static const std::vector<PaquetsApplication> paquets = {
        {"Thunderbird", {"Brevalto.Thunderbird.78+.xpi", "Brevalto.Thunderbird.68+.xpi"}},
        {"Postbox", {"Brevalto.Postbox.7.xpi"}},
    };
    return paquets;
}

void InstallePaquets(const FichiersConstruits& construits) {
    for (const PaquetsApplication& application : Paquets()) {
        // The application name is appended as one path component, and each package name goes
        // beneath it.
        const UniChemin dossier = RoutinesConnexionVireline::DonneDossierZarozezs() + application.application;
        for (const char* paquet : application.paquets)
            EcrituresMachine::Copie(construits.Paquet(paquet), dossier + paquet);
    }
}

void InstalleManifesteNatif() {
    // ordered_json keeps keys in insertion order, so the manifest's fields are written in the
    // order listed.
    nlohmann::ordered_json autorises = nlohmann::ordered_json::array();
    for (const QString& module : InstallationAgent::ModulesAutorises())
        autorises.push_back(module.toStdString());
    const nlohmann::ordered_json manifeste = {
        {"name", kNomHoteNatif},
        {"description", "Vireline : vérification des messages par Brevalto"},
        {"path", InstallationAgent::CheminHoteNatif().PreteCString()},
        {"type", "stdio"},
        {"allowed_extensions", autorises},
    };
    // dump(2) indents by two spaces, and a final newline ends the file.
    EcrituresMachine::Ecris(InstallationAgent::CheminManifesteNatif(),
                            QByteArray::fromStdString(manifeste.dump(2) + '\n'));
}

// Reads a build file whole; a file that cannot be opened throws, naming the path.
QByteArray LisHote(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("lecture impossible : " + chemin.toStdString());
    return f.readAll();
}

// The pictures a page shows, as Markdown image links to PNG files of its folder.
QStringList ImagesDe(const QString& page) {
    // Captures the target of a Markdown link that ends in .png and holds no parentheses,
    // whitespace or slashes, so only bare file names match. For example, "![x](menu.png)" yields
    // "menu.png", while "(img/menu.png)" is skipped.
    static const QRegularExpression lien(QStringLiteral("\\]\\(([^()\\s/\\\\]+\\.png)\\)"));
    QStringList images;
    for (auto it = lien.globalMatch(page); it.hasNext();)
        images.append(it.next().captured(1));
    return images;
}

// Every page of a folder of the build, French and English, beside the pictures it shows.
void InstalleRessources(const FichiersConstruits& construits, const QString& nom, bool specifique) {
    const QString source = construits.DossierRessources(nom);
    const UniChemin cible = RessourcesModuleBrevalto::DonneDossierRessources(specifique);
    // Only the fr and en subfolders are read. Pages are taken in name order, and both languages
    // land in the same target folder.
    for (const QString& langue : {QStringLiteral("fr"), QStringLiteral("en")}) {
        const QDir dossier(source + QLatin1Char('/') + langue);
        for (const QString& fichier : dossier.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
            const QByteArray page = LisHote(dossier.filePath(fichier));
            // Pages are written byte for byte and decoded as UTF-8 only to find their images. An
            // image named by several pages is copied again each time.
            EcrituresMachine::Ecris(cible + UniChaine(fichier), page);
            for (const QString& image : ImagesDe(QString::fromUtf8(page)))
                EcrituresMachine::Copie(construits.Image(image), cible + UniChaine(image));
        }
    }
}

} // namespace

// The machine stays selected until machine is destroyed at the end of this function, so every
// write below goes to dossierMachine. It is elevated only if the process already was.
void InstallationAgent::Installe(const QString& dossierMachine, const QString& dossierBinaires) {
    const FichiersConstruits construits(dossierBinaires);
    const MachineChoisie machine(dossierMachine, false);
    InstallePaquets(construits);
    InstalleManifesteNatif();
    // true picks the connector-specific resource folder, and false the common one.
    InstalleRessources(construits, QStringLiteral("Brevalto"), true);
    InstalleRessources(construits, QStringLiteral("Commun"), false);
}

// The manifest sits under Zarozezs\Firefox\Bin, with the host name plus ".64.json" as its file
// name.
UniChemin InstallationAgent::CheminManifesteNatif() {
    return RoutinesConnexionVireline::DonneDossierZarozezs() + "Firefox\\Bin" +
           UniChaine(QString::fromLatin1(kNomHoteNatif) + QStringLiteral(".64.json"));
}

UniChemin InstallationAgent::CheminHoteNatif() {
    return RoutinesConnexionVireline::DonneDossierInstallation() + "Bin\\vireline-hote.exe";
}

// One connector identifier per mail client, in LogicielMessagerie::Tous order, with the Firefox
// connector's identifier last.
std::vector<QString> InstallationAgent::ModulesAutorises() {
    std::vector<QString> modules;
    for (const LogicielMessagerie& logiciel : LogicielMessagerie::Tous())
        modules.push_back(logiciel.identifiantConnecteur);
    modules.push_back(QStringLiteral("connecteur-firefox@brevalto.com"));
    return modules;
}
