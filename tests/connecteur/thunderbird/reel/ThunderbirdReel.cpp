#include "ThunderbirdReel.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <stdexcept>

using nlohmann::json;

namespace {

// Thunderbird starts in about ten seconds on an idle machine; a loaded build
// machine can be many times slower.
constexpr int kLimiteParDemarrage = 180 * 1000;
const char* const kMaison = "maison";

const char* const kPreferences = R"(// Written by the interop tests.
// No network: every connection goes to a closed port of this machine.
user_pref("network.proxy.type", 1);
user_pref("network.proxy.http", "127.0.0.1");
user_pref("network.proxy.http_port", 9);
user_pref("network.proxy.share_proxy_settings", true);
user_pref("network.proxy.socks_remote_dns", true);
user_pref("network.dns.disablePrefetch", true);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("app.update.disabledForTesting", true);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
// Nothing that waits for the user.
user_pref("mailnews.start_page.enabled", false);
user_pref("mail.shell.checkDefaultClient", false);
user_pref("mail.provider.suppress_dialog_on_startup", true);
// Marionette on a free port, said on the standard output; the script errors of
// every process, the add-ons' included, on the error output.
user_pref("marionette.port", 0);
user_pref("browser.dom.window.dump.enabled", true);
// A POP account that is never checked, and the local folders.
user_pref("mail.accountmanager.accounts", "account1,account2");
user_pref("mail.accountmanager.defaultaccount", "account1");
user_pref("mail.accountmanager.localfoldersserver", "server2");
user_pref("mail.account.account1.identities", "id1");
user_pref("mail.account.account1.server", "server1");
user_pref("mail.account.account2.server", "server2");
user_pref("mail.identity.id1.fullName", "Essai");
user_pref("mail.identity.id1.useremail", "essai@exemple.invalid");
user_pref("mail.identity.id1.valid", true);
user_pref("mail.server.server1.hostname", "exemple.invalid");
user_pref("mail.server.server1.name", "essai@exemple.invalid");
user_pref("mail.server.server1.type", "pop3");
user_pref("mail.server.server1.userName", "essai");
user_pref("mail.server.server1.login_at_startup", false);
user_pref("mail.server.server1.check_new_mail", false);
user_pref("mail.server.server2.hostname", "Local Folders");
user_pref("mail.server.server2.name", "Local Folders");
user_pref("mail.server.server2.type", "none");
user_pref("mail.server.server2.userName", "nobody");
)";

// Everything Thunderbird, GTK and their libraries write outside the profile
// goes to the private folder; no display, no D-Bus.
QProcessEnvironment EnvironnementPrive(const QString& dossier) {
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    for (const char* nom : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM"})
        environnement.remove(nom);
    const std::pair<const char*, const char*> dossiers[] = {{"HOME", kMaison},
                                                            {"TMPDIR", "tmp"},
                                                            {"XDG_CONFIG_HOME", "config"},
                                                            {"XDG_CACHE_HOME", "cache"},
                                                            {"XDG_DATA_HOME", "donnees"},
                                                            {"XDG_RUNTIME_DIR", "execution"}};
    for (const auto& [nom, sousDossier] : dossiers) {
        const QString chemin = dossier + QLatin1Char('/') + sousDossier;
        QDir().mkpath(chemin);
        environnement.insert(nom, chemin);
    }
    QFile::setPermissions(dossier + "/execution",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environnement.insert("MOZ_CRASHREPORTER_DISABLE", "1");
    return environnement;
}

QString DossierPrive() {
    QDir().mkpath(QStringLiteral(DOSSIER_CLIENT_REEL));
    return QStringLiteral(DOSSIER_CLIENT_REEL "/thunderbird-XXXXXX");
}

} // namespace

QString ThunderbirdReel::Programme() {
    return QStandardPaths::findExecutable(QStringLiteral("thunderbird"));
}

void ThunderbirdReel::PrepareProfil(const QString& profil, bool activationAutomatique) {
    QByteArray texte = kPreferences;
    if (activationAutomatique)
        texte += "user_pref(\"extensions.autoDisableScopes\", 0);\n";
    QFile fichier(profil + "/user.js");
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(texte) != texte.size())
        throw std::runtime_error("user.js non écrit dans " + profil.toStdString());
}

ThunderbirdReel::ThunderbirdReel(const QString& profil, const QStringList& arguments)
    : limite(kLimiteParDemarrage), dossierPrive(DossierPrive()) {
    if (!dossierPrive.isValid())
        throw std::runtime_error("dossier privé de Thunderbird non créé : " +
                                 dossierPrive.errorString().toStdString());
    processus.setProcessEnvironment(EnvironnementPrive(dossierPrive.path()));
    processus.setStandardErrorFile(dossierPrive.filePath(QStringLiteral("erreurs.txt")));
    processus.start(Programme(), QStringList{"--headless", "--marionette", "-remote-allow-system-access",
                                             "-no-remote", "-profile", profil} +
                                     arguments);
    if (!processus.waitForStarted(static_cast<int>(limite.remainingTime())))
        throw std::runtime_error("Thunderbird n’a pas démarré : " + processus.errorString().toStdString());
}

quint16 ThunderbirdReel::AttendsPortMarionette() {
    static const QRegularExpression annonce(QStringLiteral("Listening on port (\\d+)"));
    for (;;) {
        const QRegularExpressionMatch trouve = annonce.match(sortie);
        if (trouve.hasMatch())
            return trouve.captured(1).toUShort();
        if (!processus.waitForReadyRead(static_cast<int>(limite.remainingTime())))
            throw std::runtime_error((processus.state() == QProcess::NotRunning
                                          ? "Thunderbird s’est arrêté sans ouvrir Marionette"
                                          : "Thunderbird n’a pas ouvert Marionette à temps") +
                                     std::string(" ; sortie : ") + sortie.toStdString());
        sortie += QString::fromUtf8(processus.readAllStandardOutput());
    }
}

ClientMarionette& ThunderbirdReel::Marionette() {
    if (marionette)
        return *marionette;
    marionette = std::make_unique<ClientMarionette>(AttendsPortMarionette(), limite);
    marionette->Commande("WebDriver:NewSession");
    marionette->Commande("Marionette:SetContext", {{"value", "chrome"}});
    marionette->Commande("WebDriver:SetTimeouts", {{"script", limite.remainingTime()}});
    return *marionette;
}

json ThunderbirdReel::Script(const QString& fichier, const json& arguments) {
    QFile source(QStringLiteral(SCRIPTS_MARIONETTE "/") + fichier);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error("script introuvable : " + source.fileName().toStdString());
    return Commande("WebDriver:ExecuteAsyncScript",
                    {{"script", source.readAll().toStdString()}, {"args", arguments}})
        .value("value", json());
}

json ThunderbirdReel::Commande(const std::string& nom, const json& parametres) {
    try {
        return Marionette().Commande(nom, parametres);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + "\nFin de la sortie d’erreur de Thunderbird :\n" +
                                 Erreurs().right(4000).toStdString());
    }
}

void ThunderbirdReel::Quitte() {
    Commande("Marionette:Quit", {{"flags", json::array({"eAttemptQuit"})}});
    if (!processus.waitForFinished(static_cast<int>(limite.remainingTime())))
        throw std::runtime_error("Thunderbird ne s’est pas arrêté à temps");
    if (processus.exitStatus() != QProcess::NormalExit || processus.exitCode() != 0)
        throw std::runtime_error("Thunderbird s’est arrêté avec le code " +
                                 std::to_string(processus.exitCode()));
}

QString ThunderbirdReel::Erreurs() const {
    QFile fichier(dossierPrive.filePath(QStringLiteral("erreurs.txt")));
    return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
}

QString ThunderbirdReel::Maison() const {
    return dossierPrive.filePath(QLatin1String(kMaison));
}
