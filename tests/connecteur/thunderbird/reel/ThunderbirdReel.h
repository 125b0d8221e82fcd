#pragma once
// Debian's real Thunderbird, started headless on one profile folder for one test
// and driven through Marionette. Its home, temporary and cache folders are a
// private folder of the build; every preference that would reach the network
// or ask the user something is set off in the profile's user.js. Each start has
// a hard limit: every wait ends with an exception when it passes, and the
// client is killed with everything it started.
//
// Thunderbird may also be started by the machine, as a program of the agent
// starts a client's executable: programmes.json then names a wrapper that opens
// the client's window on the machine's desktop while Thunderbird runs, and
// passes Thunderbird's standard output to the test through a FIFO. The wrapper
// kills Thunderbird as soon as the test closes that FIFO, or dies.

#include "ClientMarionette.h"
#include "ProcessusLie.h"
#include "Tube.h"
#include "UniChemin.h"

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
    // A loopback port that no one listens on now.
    static quint16 PortLibre();

    // Writes the profile's user.js: no network, no first-run page, a mail
    // account (Thunderbird opens a compose window only for an identity),
    // Marionette on `portMarionette` (0: a free port it chooses); with
    // `activationAutomatique`, a sideloaded add-on is enabled at once
    // (extensions.autoDisableScopes = 0).
    static void PrepareProfil(const QString& profil, bool activationAutomatique, quint16 portMarionette = 0);

    // Starts Thunderbird on the profile, with these arguments added (such as "-compose").
    ThunderbirdReel(const QString& profil, const QStringList& arguments = {});
    // Thunderbird as the machine starts the client's `executable`, whoever starts it and whenever; its
    // profile's user.js sets Marionette on `portMarionette`.
    ThunderbirdReel(const QString& profil, const UniChemin& executable, quint16 portMarionette);
    ~ThunderbirdReel();
    ThunderbirdReel(const ThunderbirdReel&) = delete;
    ThunderbirdReel& operator=(const ThunderbirdReel&) = delete;

    // Runs a script of the scripts folder in Thunderbird's chrome, with these
    // arguments and the callback last; answers what it gives the callback.
    nlohmann::json Script(const QString& fichier, const nlohmann::json& arguments);
    // Asks Thunderbird to quit and waits for its end (and, when the machine started it, for its window to
    // close); throws unless it ends by itself with code 0.
    void Quitte();
    // What Thunderbird's processes wrote on their error output, complete once it has quit.
    QString Erreurs() const;
    // Thunderbird's private home folder.
    QString Maison() const;

private:
    void VerifieDossierPrive() const;
    // A Marionette command; a failure carries the end of Thunderbird's error output.
    nlohmann::json Commande(const std::string& nom, const nlohmann::json& parametres);
    // The Marionette connection, opened on first use in chrome context.
    ClientMarionette& Marionette();
    // Reads the standard output until Marionette says its port.
    quint16 AttendsPortMarionette();
    // Adds more of the standard output to `sortie`; false when Thunderbird has ended or the deadline passed.
    bool LisSortie();
    // The code Thunderbird ended with, once the wrapper has said it in `sortie`.
    int AttendsFinEnveloppe();

    QDeadlineTimer limite;
    QTemporaryDir dossierPrive;
    ProcessusLie processus;
    // Thunderbird's standard output through the wrapper, when the machine starts it.
    std::unique_ptr<Tube> sortieEnveloppe;
    quint16 portAttendu = 0;
    QString sortie;
    std::unique_ptr<ClientMarionette> marionette;
};
