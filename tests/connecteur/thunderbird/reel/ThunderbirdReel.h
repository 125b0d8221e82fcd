#pragma once
// Debian's real Thunderbird, started headless on one profile folder for one test
// and driven through Marionette. Its home, temporary and cache folders are a
// private folder of the build; every preference that would reach the network
// or ask the user something is set off in the profile's user.js. Each start has
// a hard limit: every wait ends with an exception when it passes, and the
// client is killed with everything it started.

#include "ClientMarionette.h"
#include "ProcessusLie.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json.hpp>

class ThunderbirdReel {
public:
    // Host path of the thunderbird command; empty when it is not installed.
    static QString Programme();

    // Writes the profile's user.js: no network, no first-run page, a mail
    // account (Thunderbird opens a compose window only for an identity),
    // Marionette on a free port; with `activationAutomatique`, a sideloaded
    // add-on is enabled at once (extensions.autoDisableScopes = 0).
    static void PrepareProfil(const QString& profil, bool activationAutomatique);

    // Starts Thunderbird on the profile, with these arguments added (such as "-compose").
    ThunderbirdReel(const QString& profil, const QStringList& arguments = {});
    ThunderbirdReel(const ThunderbirdReel&) = delete;
    ThunderbirdReel& operator=(const ThunderbirdReel&) = delete;

    // Runs a script of the scripts folder in Thunderbird's chrome, with these
    // arguments and the callback last; answers what it gives the callback.
    nlohmann::json Script(const QString& fichier, const nlohmann::json& arguments);
    // Asks Thunderbird to quit and waits for its end; throws unless it ends by itself with code 0.
    void Quitte();
    // What Thunderbird's processes wrote on their error output, complete once it has quit.
    QString Erreurs() const;
    // Thunderbird's private home folder.
    QString Maison() const;

private:
    // A Marionette command; a failure carries the end of Thunderbird's error output.
    nlohmann::json Commande(const std::string& nom, const nlohmann::json& parametres);
    // The Marionette connection, opened on first use in chrome context.
    ClientMarionette& Marionette();
    // Reads the standard output until Marionette says its port.
    quint16 AttendsPortMarionette();

    QDeadlineTimer limite;
    QTemporaryDir dossierPrive;
    ProcessusLie processus;
    QString sortie;
    std::unique_ptr<ClientMarionette> marionette;
};
