/*
 * Drives one real Thunderbird for a test, either started directly as a ProcessusLie or started by
 * the machine through a wrapper that reports back through a FIFO. Both constructors make a private
 * temporary folder. The first constructor starts Thunderbird at once; the second opens the FIFO
 * and registers the wrapper as the program for the executable. LisSortie gathers text from
 * whichever source is in use into sortie, and AttendsPortMarionette and AttendsFinEnveloppe scan
 * that text. The Marionette client connects on the first command, and Quitte asks it to quit and
 * then checks the exit code. One deadline, limite, covers every wait from construction to quit.
 */
#include "ThunderbirdReel.h"

#include "LancementThunderbird.h"
#include "RoutinesProcessus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

using nlohmann::json;

namespace {

// Thunderbird starts in about ten seconds on an idle machine; a loaded build
// machine can be many times slower.
constexpr int kLimiteParDemarrage = 180 * 1000;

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
// The script errors of every process, the add-ons' included, on the error output.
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

// The trailing XXXXXX is a template that the temporary folder replaces with unique characters. The
// parent folder is created first so that creating the folder inside it can succeed.
QString DossierPrive() {
    QDir().mkpath(QStringLiteral(DOSSIER_CLIENT_REEL));
    return QStringLiteral(DOSSIER_CLIENT_REEL "/thunderbird-XXXXXX");
}

} // namespace

QString ThunderbirdReel::Programme() {
    return LancementThunderbird::Programme();
}

// Listening on port 0 lets the system pick a free local port. The server closes on return, so the
// port is only likely to be free when Thunderbird binds it later.
quint16 ThunderbirdReel::PortLibre() {
    QTcpServer serveur;
    if (!serveur.listen(QHostAddress::LocalHost))
        throw std::runtime_error("aucun port libre : " + serveur.errorString().toStdString());
    return serveur.serverPort();
}

void ThunderbirdReel::PrepareProfil(const QString& profil, bool activationAutomatique,
                                    quint16 portMarionette) {
    // Marionette says its port on the standard output, also when it is chosen here.
    QByteArray texte =
        kPreferences + QStringLiteral("user_pref(\"marionette.port\", %1);\n").arg(portMarionette).toUtf8();
    // With a value of 0, add-ons copied into the profile load enabled; the tests expect
    // userDisabled to be false only in this case.
    if (activationAutomatique)
        texte += "user_pref(\"extensions.autoDisableScopes\", 0);\n";
    QFile fichier(profil + "/user.js");
    // A short write counts as a failure, just like a failed open.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(texte) != texte.size())
        throw std::runtime_error("user.js non écrit dans " + profil.toStdString());
}

// limite starts counting here, so starting, running scripts and quitting all share the same 180
// seconds.
ThunderbirdReel::ThunderbirdReel(const QString& profil, const QStringList& arguments)
    : limite(kLimiteParDemarrage), dossierPrive(DossierPrive()) {
    VerifieDossierPrive();
    LancementThunderbird::Demarre(processus, dossierPrive.path(), profil, arguments);
}

// Nothing is started here: the machine runs ENVELOPPE_THUNDERBIRD with the executable, the private
// folder and the profile when the client's executable is launched. The FIFO is opened before the
// program is registered.
ThunderbirdReel::ThunderbirdReel(const QString& profil, const UniChemin& executable, quint16 portMarionette)
    : limite(kLimiteParDemarrage), dossierPrive(DossierPrive()), portAttendu(portMarionette) {
    VerifieDossierPrive();
    sortieEnveloppe =
        std::make_unique<Tube>(dossierPrive.filePath(QLatin1String(LancementThunderbird::kCordon)));
    if (!RoutinesProcessus::MetsProgramme(
            executable,
            {QStringLiteral(ENVELOPPE_THUNDERBIRD), executable.DonneQString(), dossierPrive.path(), profil}))
        throw std::runtime_error("programmes.json non écrit pour " + executable.DonneQString().toStdString());
}

// Closing the FIFO makes the wrapper kill Thunderbird and end; it holds its
// lock until then. A wrapper started later finds the lock taken, or the FIFO
// without a reader, and starts nothing.
ThunderbirdReel::~ThunderbirdReel() {
    // A directly started Thunderbird has no FIFO; the ProcessusLie destructor kills it.
    if (!sortieEnveloppe)
        return;
    // Closing the FIFO first lets the wrapper see the end and shut down. The exclusive lock is
    // then granted only once the wrapper has released its own lock. If the lock file cannot be
    // opened, the destructor does not wait.
    sortieEnveloppe.reset();
    const QByteArray verrou =
        QFile::encodeName(dossierPrive.filePath(QLatin1String(LancementThunderbird::kVerrouEnveloppe)));
    const int descripteur = ::open(verrou.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descripteur >= 0) {
        ::flock(descripteur, LOCK_EX);
        ::close(descripteur);
    }
}

void ThunderbirdReel::VerifieDossierPrive() const {
    if (!dossierPrive.isValid())
        throw std::runtime_error("dossier privé de Thunderbird non créé : " +
                                 dossierPrive.errorString().toStdString());
}

// Returns false when nothing more can come. Through the FIFO, that is an empty read; with a direct
// process, it is a failed wait, whether the process ended or the deadline passed.
bool ThunderbirdReel::LisSortie() {
    if (sortieEnveloppe) {
        const std::string lu = sortieEnveloppe->Lis(limite);
        sortie += QString::fromStdString(lu);
        return !lu.empty();
    }
    if (!processus.waitForReadyRead(static_cast<int>(limite.remainingTime())))
        return false;
    sortie += QString::fromUtf8(processus.readAllStandardOutput());
    return true;
}

quint16 ThunderbirdReel::AttendsPortMarionette() {
    // The regex scans all of sortie on each pass, so an announcement split across two reads is
    // still found.
    static const QRegularExpression annonce(QStringLiteral("Listening on port (\\d+)"));
    for (;;) {
        const QRegularExpressionMatch trouve = annonce.match(sortie);
        if (trouve.hasMatch()) {
            const quint16 port = trouve.captured(1).toUShort();
            // A portAttendu of 0, the default with the first constructor, accepts whatever port
            // Marionette announces.
            if (portAttendu != 0 && port != portAttendu)
                throw std::runtime_error("Marionette écoute sur le port " + std::to_string(port) +
                                         " au lieu de celui de user.js, " + std::to_string(portAttendu));
            return port;
        }
        // limite.hasExpired tells whether the failure came from the deadline or from Thunderbird
        // ending.
        if (!LisSortie())
            throw std::runtime_error((limite.hasExpired()
                                          ? "Thunderbird n’a pas ouvert Marionette à temps"
                                          : "Thunderbird s’est arrêté sans ouvrir Marionette") +
                                     std::string(" ; sortie : ") + sortie.toStdString());
    }
}

// The client is created on first use. It opens a session and switches to the chrome context so
// scripts can reach Thunderbird's own windows. The script timeout is set to the time left, so no
// script can outlast the deadline.
ClientMarionette& ThunderbirdReel::Marionette() {
    if (marionette)
        return *marionette;
    marionette = std::make_unique<ClientMarionette>(AttendsPortMarionette(), limite);
    marionette->Commande("WebDriver:NewSession");
    marionette->Commande("Marionette:SetContext", {{"value", "chrome"}});
    marionette->Commande("WebDriver:SetTimeouts", {{"script", limite.remainingTime()}});
    return *marionette;
}

// The script is read from SCRIPTS_MARIONETTE and run asynchronously with its arguments. The
// answer's "value" field is returned, or null when that field is absent.
json ThunderbirdReel::Script(const QString& fichier, const json& arguments) {
    QFile source(QStringLiteral(SCRIPTS_MARIONETTE "/") + fichier);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error("script introuvable : " + source.fileName().toStdString());
    return Commande("WebDriver:ExecuteAsyncScript",
                    {{"script", source.readAll().toStdString()}, {"args", arguments}})
        .value("value", json());
}

// Every Marionette failure is rethrown with the last 4000 characters of Thunderbird's error output
// added.
json ThunderbirdReel::Commande(const std::string& nom, const json& parametres) {
    try {
        return Marionette().Commande(nom, parametres);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + "\nFin de la sortie d’erreur de Thunderbird :\n" +
                                 Erreurs().right(4000).toStdString());
    }
}

// MultilineOption anchors the match to each line, and the exit code may be negative. For example,
// the line "Fin de Thunderbird, code 0" yields 0.
int ThunderbirdReel::AttendsFinEnveloppe() {
    static const QRegularExpression fin(
        QStringLiteral("^%1(-?\\d+)$").arg(LancementThunderbird::kFinEnveloppe),
        QRegularExpression::MultilineOption);
    for (;;) {
        const QRegularExpressionMatch trouve = fin.match(sortie);
        if (trouve.hasMatch())
            return trouve.captured(1).toInt();
        if (!LisSortie())
            throw std::runtime_error(std::string(limite.hasExpired()
                                                     ? "Thunderbird ne s’est pas arrêté à temps"
                                                     : "l’enveloppe de Thunderbird a fini sans "
                                                       "dire comment il s’est arrêté") +
                                     " ; sortie : " + sortie.right(4000).toStdString());
    }
}

void ThunderbirdReel::Quitte() {
    // eAttemptQuit asks Thunderbird to close its windows and quit normally.
    Commande("Marionette:Quit", {{"flags", json::array({"eAttemptQuit"})}});
    int code = -1;
    if (sortieEnveloppe) {
        code = AttendsFinEnveloppe();
    } else {
        if (!processus.waitForFinished(static_cast<int>(limite.remainingTime())))
            throw std::runtime_error("Thunderbird ne s’est pas arrêté à temps");
        // An exit by crash or signal counts as -1, so it fails the check below just like any
        // non-zero code.
        code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
    }
    if (code != 0)
        throw std::runtime_error("Thunderbird s’est arrêté avec le code " + std::to_string(code));
}

// Returns an empty string when the error file cannot be opened.
QString ThunderbirdReel::Erreurs() const {
    QFile fichier(LancementThunderbird::FichierErreurs(dossierPrive.path()));
    return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
}

QString ThunderbirdReel::Maison() const {
    return LancementThunderbird::Maison(dossierPrive.path());
}
