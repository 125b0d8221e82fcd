/*
 * Prepares and starts Thunderbird headless with Marionette on one profile, keeping everything it
 * writes outside that profile inside a private folder. Demarre gives the process the environment
 * built by EnvironnementPrive, sends standard error to the file named by FichierErreurs, then
 * starts the command found by Programme and blocks until it has started. Maison and FichierErreurs
 * only derive paths from the private folder, so any caller that has the same folder finds the same
 * home and error file.
 */
#include "LancementThunderbird.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <stdexcept>
#include <utility>

namespace LancementThunderbird {

namespace {

// Everything Thunderbird, GTK and their libraries write outside the profile
// goes to the private folder; no display, no D-Bus.
QProcessEnvironment EnvironnementPrive(const QString& dossier) {
    // Starting from the current environment keeps variables such as PATH; removing the display and
    // session-bus variables leaves Thunderbird no desktop session to reach.
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    for (const char* nom : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM"})
        environnement.remove(nom);
    const std::pair<const char*, QString> dossiers[] = {{"HOME", Maison(dossier)},
                                                        {"TMPDIR", dossier + "/tmp"},
                                                        {"XDG_CONFIG_HOME", dossier + "/config"},
                                                        {"XDG_CACHE_HOME", dossier + "/cache"},
                                                        {"XDG_DATA_HOME", dossier + "/donnees"},
                                                        {"XDG_RUNTIME_DIR", dossier + "/execution"}};
    for (const auto& [nom, chemin] : dossiers) {
        QDir().mkpath(chemin);
        environnement.insert(nom, chemin);
    }
    // The runtime folder is limited to its owner, as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(dossier + "/execution",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environnement.insert("MOZ_CRASHREPORTER_DISABLE", "1");
    return environnement;
}

} // namespace

QString Programme() {
    return QStandardPaths::findExecutable(QStringLiteral("thunderbird"));
}

QString Maison(const QString& dossierPrive) {
    return dossierPrive + "/maison";
}

QString FichierErreurs(const QString& dossierPrive) {
    return dossierPrive + "/erreurs.txt";
}

void Demarre(ProcessusLie& processus, const QString& dossierPrive, const QString& profil,
             const QStringList& arguments) {
    processus.setProcessEnvironment(EnvironnementPrive(dossierPrive));
    processus.setStandardErrorFile(FichierErreurs(dossierPrive));
    // The caller's arguments come after the fixed ones, so {"-compose"} gives "… -profile <profil>
    // -compose".
    processus.start(Programme(), QStringList{"--headless", "--marionette", "-remote-allow-system-access",
                                             "-no-remote", "-profile", profil} +
                                     arguments);
    // A timeout of -1 waits with no limit; the error text from QProcess goes into the exception.
    if (!processus.waitForStarted(-1))
        throw std::runtime_error("Thunderbird n’a pas démarré : " + processus.errorString().toStdString());
}

} // namespace LancementThunderbird
