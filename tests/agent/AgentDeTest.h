#pragma once
// A fixture machine for the agent: Thunderbird 91 installed with two profiles,
// the agent's packages and resources, and the built agent run on it as a process.

#include "MachineMozillaDeTest.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

class AgentDeTest : public MachineMozillaDeTest {
protected:
    struct Execution {
        int code = -1;
        QString sortie;
        QString erreurs;
    };

    static constexpr const char* kProfilUn = "un.default";
    static constexpr const char* kProfilDeux = "deux.travail";
    static constexpr const char* kCleHoteUtilisateur =
        "HKEY_CURRENT_USER\\Software\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline";
    static constexpr const char* kCleHoteMachine =
        "HKEY_LOCAL_MACHINE\\Software\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline";

    // Thunderbird 91 with two profiles whose add-on list does not name the
    // connector yet, and the agent installed.
    void PrepareThunderbird() const;
    // What Thunderbird writes once the user has switched the connector on (the
    // add-on active in each profile), and once its button shows on the compose
    // toolbar.
    void ActiveConnecteurDansProfils(bool boutonAffiche) const;
    // "xulstore.json" with the connector's button on the compose toolbar.
    static QByteArray XulstoreAvecBouton();
    // A resource of the agent: its own (Brevalto) or the common one.
    void EcrisRessource(const char* nom, const QByteArray& contenu, bool specifique = true) const;

    // The agent on this machine with the module of the build.
    Execution Agent(const QStringList& arguments) const;
    // The agent with only the arguments given, without VIRELINE_MACHINE,
    // XDG_RUNTIME_DIR nor a system language (LC_ALL, LC_MESSAGES, LANG), with
    // these variables added to its environment.
    Execution AgentTelQuel(const QStringList& arguments,
                           const QProcessEnvironment& ajouts = QProcessEnvironment()) const;

    // Reads the process's error output until it holds `texte`: true then, false
    // when the process ends or a minute passes first.
    static bool AttendsErreur(QProcess& processus, const QString& texte);
    // Reads one output of the process into `lu`, which keeps what came before,
    // until `texte` stands in it after `depuis`; the same answer as AttendsErreur.
    static bool AttendsTexte(QProcess& processus, QProcess::ProcessChannel canal, const QString& texte,
                             QByteArray& lu, int depuis = 0);

    // Every file of the machine folder and its bytes.
    QMap<QString, QByteArray> Instantane() const;
    // The connector package in a profile's extensions folder.
    bool PaquetDansProfil(const char* profil) const;
    // A registry value as text; empty when absent.
    QString Registre(const char* cle, const char* nom = ".") const;
};
