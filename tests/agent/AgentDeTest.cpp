/*
 * Builds the agent's fixture machine and runs the built agent on it as a child process.
 * AgentTelQuel is where each run starts, with a controlled environment; Agent adds the machine
 * root and the module before the caller's arguments. AttendsTexte polls a running process's
 * output, and Instantane, PaquetDansProfil and Registre read back what a run left.
 */
#include "AgentDeTest.h"

#include "PrefsGeneralesQt.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {

// Bounds a whole agent run; AttendsTexte gives up after half of it, 60 s.
constexpr int kAttenteMs = 120000;

} // namespace

void AgentDeTest::PrepareThunderbird() const {
    InstalleThunderbird();
    InstalleAgent();
    // An empty add-on list, so neither profile names the connector yet.
    const QByteArray sansConnecteur = R"({"schemaVersion":35,"addons":[]})";
    AjouteProfil(kProfilsThunderbird, kProfilUn, sansConnecteur);
    AjouteProfil(kProfilsThunderbird, kProfilDeux, sansConnecteur);
}

QByteArray AgentDeTest::XulstoreAvecBouton() {
    return R"({"chrome://messenger/content/messengercompose/messengercompose.xhtml":{"composeToolbar2":)"
           R"({"currentset":"button-send,connecteur-thunderbird_brevalto_com-composeAction-toolbarbutton"}}})";
}

void AgentDeTest::ActiveConnecteurDansProfils(bool boutonAffiche) const {
    // Without the button, each profile gets an empty xulstore.
    const QByteArray xulstore = boutonAffiche ? XulstoreAvecBouton() : QByteArray();
    for (const char* profil : {kProfilUn, kProfilDeux})
        AjouteProfil(kProfilsThunderbird, profil, ExtensionsJson(kIdThunderbird, true), xulstore);
}

void AgentDeTest::EcrisRessource(const char* nom, const QByteArray& contenu, bool specifique) const {
    EcrisFichier(UniChemin(specifique ? "C:\\Program Files\\Vireline\\Ressources\\Brevalto"
                                      : "C:\\Program Files\\Vireline\\Ressources\\Commun") +
                     UniChaine(nom),
                 contenu);
}

AgentDeTest::Execution AgentDeTest::Agent(const QStringList& arguments) const {
    return AgentTelQuel(QStringList{"--machine", Racine(), "--module", Binaire("libZarozezThunderbird.so")} +
                        arguments);
}

AgentDeTest::Execution AgentDeTest::AgentTelQuel(const QStringList& arguments,
                                                 const QProcessEnvironment& ajouts) const {
    QProcess agent;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.remove("VIRELINE_MACHINE");
    // The system's language says nothing: the agent speaks French unless told.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        environnement.remove(variable);
    // As where no user is logged in: the agent must not need it.
    environnement.remove("XDG_RUNTIME_DIR");
    // Inserted after the removals, so a caller can put back a removed variable such as LANG.
    environnement.insert(ajouts);
    agent.setProcessEnvironment(environnement);
    // Its input is not a terminal: it never asks anything.
    agent.start(Binaire("vireline-agent"), arguments);
    // Closing the input at once gives the agent end-of-file.
    agent.closeWriteChannel();
    EXPECT_TRUE(agent.waitForFinished(kAttenteMs)) << arguments.join(' ').toStdString();
    // A crash or kill gives code -1 rather than an exit code that means nothing.
    return {agent.exitStatus() == QProcess::NormalExit ? agent.exitCode() : -1,
            QString::fromUtf8(agent.readAllStandardOutput()),
            QString::fromUtf8(agent.readAllStandardError())};
}

bool AgentDeTest::AttendsErreur(QProcess& processus, const QString& texte) {
    QByteArray lu;
    return AttendsTexte(processus, QProcess::StandardError, texte, lu);
}

bool AgentDeTest::AttendsTexte(QProcess& processus, QProcess::ProcessChannel canal, const QString& texte,
                               QByteArray& lu, int depuis) {
    QElapsedTimer chrono;
    chrono.start();
    processus.setReadChannel(canal);
    for (;;) {
        // Reading comes before the state check, so output written just before the process ended is
        // still caught.
        lu += processus.readAll();
        // `lu` holds raw bytes, so the text is searched as UTF-8, and only from `depuis` so an
        // earlier match does not count.
        if (lu.indexOf(texte.toUtf8(), depuis) >= 0)
            return true;
        if (processus.state() == QProcess::NotRunning || chrono.elapsed() > kAttenteMs / 2)
            return false;
        // Waits at most a second, so the deadline and the process's end are checked again even
        // when nothing arrives.
        processus.waitForReadyRead(1000);
    }
}

QMap<QString, QByteArray> AgentDeTest::Instantane() const {
    QMap<QString, QByteArray> fichiers;
    for (QDirIterator it(Racine(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString chemin = it.next();
        QFile f(chemin);
        // The key is the path below the root; an unreadable file is still listed, with "?" as its
        // bytes.
        fichiers[chemin.mid(Racine().size())] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
    return fichiers;
}

bool AgentDeTest::PaquetDansProfil(const char* profil) const {
    return QFile::exists(Hote(UniChemin(kProfilsThunderbird) + UniChaine(profil) + UniChaine("extensions") +
                              UniChaine(QString(kIdThunderbird) + ".xpi")));
}

QString AgentDeTest::Registre(const char* cle, const char* nom) const {
    return PrefsGeneralesQt(cle).Donne(nom).DonneQString();
}
