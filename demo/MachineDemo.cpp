/*
 * Builds a demo machine in an empty or new folder. It writes the machine settings, then for each
 * mail client it installs the executable and App Paths keys, creates the profiles and maps the
 * executable to the mail-client program, and finally installs the agent's files. All of this runs
 * with the folder selected as the machine and elevated, through MachineChoisie. Any exception
 * undoes the work: a folder created here is removed, an existing one is emptied, and the exception
 * is rethrown.
 */
#include "MachineDemo.h"

#include "EcrituresMachine.h"
#include "FichiersConstruits.h"
#include "InstallationAgent.h"
#include "LogicielMessagerie.h"
#include "MachineChoisie.h"
#include "PrefsGeneralesQt.h"
#include "ProfilsMozilla.h"
#include "ReglagesMachine.h"
#include "RoutinesProcessus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <map>
#include <stdexcept>

namespace {

const QString kUtilisateur = QStringLiteral("Camille");
const QString kNomComplet = QStringLiteral("Camille Martin");

// Profiles by client code. Cree looks them up with at(), so a client whose code is missing here
// throws std::out_of_range, and the machine is undone.
const std::map<QString, std::vector<DescriptionProfil>>& Profils() {
    static const std::map<QString, std::vector<DescriptionProfil>> profils = {
        {QStringLiteral("thunderbird"),
         {{"k3j9x2ab.default-release", "default-release", kNomComplet, "camille.martin@exemple.fr"},
          {"p7q4m1zz.Travail", "Travail", kNomComplet, "c.martin@atelier-exemple.fr"}}},
        {QStringLiteral("postbox"),
         {{"x8f2c5kd.default", "default", kNomComplet, "camille.martin@exemple.fr"}}},
    };
    return profils;
}

// True when the folder was made here, so that a failed creation removes it again.
bool PrepareDossier(const QString& dossier) {
    // A path that is a file or a non-empty folder is refused before anything is written, so Defait
    // can later empty the folder without touching prior content.
    const QFileInfo info(dossier);
    const bool existait = info.exists();
    if (existait && !info.isDir())
        throw std::runtime_error("la machine de démonstration demande un dossier : " + dossier.toStdString());
    if (existait && !QDir(dossier).isEmpty())
        throw std::runtime_error("le dossier de la machine de démonstration n’est pas vide : " +
                                 dossier.toStdString());
    if (!existait && !QDir().mkpath(dossier))
        throw std::runtime_error("dossier impossible à créer : " + dossier.toStdString());
    return !existait;
}

// When cree is true, the whole folder is removed. Otherwise only its contents go, hidden entries
// included, and the folder the caller gave stays.
void Defait(const QString& dossier, bool cree) {
    QDir racine(dossier);
    if (cree) {
        racine.removeRecursively();
        return;
    }
    for (const QFileInfo& entree :
         racine.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // A symbolic link to a folder is removed as a link rather than followed, so nothing
        // outside the machine folder is deleted through it.
        if (entree.isDir() && !entree.isSymLink())
            QDir(entree.filePath()).removeRecursively();
        else
            QFile::remove(entree.filePath());
    }
}

void EcrisReglages(const QString& dossier, int langue) {
    // QSaveFile replaces machine.ini only on commit, so a failed write leaves no partial file.
    QSaveFile f(dossier + QStringLiteral("/machine.ini"));
    const QByteArray texte = "[machine]\nutilisateur=" + kUtilisateur.toUtf8() + '\n';
    if (!f.open(QIODevice::WriteOnly) || f.write(texte) != texte.size() || !f.commit())
        throw std::runtime_error("écriture impossible : " + f.fileName().toStdString());
    // 0 keeps the default language; 1 to 3 are set through ReglagesMachine.
    if (langue != 0)
        ReglagesMachine::MetsLangue(langue);
}

void EcrisRegistre(const UniChaine& cle, const UniChaine& nom, const UniChaine& valeur) {
    PrefsGeneralesQt(cle, 0, PrefsGeneralesQt::Ecriture).Mets(nom, valeur);
    // The value is read back to confirm the write; a mismatch throws, naming the key path.
    if (PrefsGeneralesQt(cle).Donne(nom) != valeur)
        throw std::runtime_error("écriture impossible dans le registre : " + cle.PreteCString());
}

// What the client's installer leaves: its executable and its "App Paths" key.
void InstalleLogiciel(const LogicielMessagerie& logiciel, const FichiersConstruits& construits) {
    // The executable's file name selects the built file: a cheminExecutable ending in \client.exe,
    // for example, copies demo/executables/client.exe.
    const UniChaine executable = logiciel.cheminExecutable.DonneDernierComposantChemin();
    EcrituresMachine::Copie(construits.Executable(executable.DonneQString()), logiciel.cheminExecutable);
    // The key's default value holds the full executable path, and "Path" holds its installation
    // folder.
    EcrisRegistre(logiciel.CleAppPaths(), ".", logiciel.cheminExecutable);
    EcrisRegistre(logiciel.CleAppPaths(), "Path", logiciel.DossierInstallation());
}

// Starting a client's executable starts the stand-in, playing that client.
void RelieAuClient(const LogicielMessagerie& logiciel, const FichiersConstruits& construits) {
    // The mail-client program runs with --application and the client's code, so one program can
    // act as each client.
    const QStringList commande = {construits.ClientMessagerie(), QStringLiteral("--application"),
                                  logiciel.code};
    if (!RoutinesProcessus::MetsProgramme(logiciel.cheminExecutable, commande))
        throw std::runtime_error("programmes.json impossible à écrire");
}

} // namespace

void MachineDemo::Cree(const QString& dossier) {
    Cree(dossier, Options());
}

void MachineDemo::Cree(const QString& dossier, const Options& options) {
    // Only languages 0 to 3 are accepted, and this is checked before the folder is touched.
    if (options.langue < 0 || options.langue > 3)
        throw std::runtime_error("langue de l’agent inconnue : " + std::to_string(options.langue));
    const FichiersConstruits construits(options.dossierBinaires);
    // Made absolute so that MachineChoisie, Defait and the installer all see the same path,
    // whatever the current directory is.
    const QString absolu = QDir(dossier).absolutePath();
    const bool cree = PrepareDossier(absolu);
    try {
        // Elevated, because the writes go under HKEY_LOCAL_MACHINE. The selection ends when the
        // try block exits, before Defait runs in the catch.
        const MachineChoisie machine(absolu, true);
        EcrisReglages(absolu, options.langue);
        for (const LogicielMessagerie& logiciel : LogicielMessagerie::Tous()) {
            InstalleLogiciel(logiciel, construits);
            ProfilsMozilla::Cree(logiciel, Profils().at(logiciel.code));
            RelieAuClient(logiciel, construits);
        }
        // Passes the resolved build folder, so the agent reads from the same folder even when the
        // default was used.
        InstallationAgent::Installe(absolu, construits.DonneDossier());
    } catch (...) {
        Defait(absolu, cree);
        throw;
    }
}
