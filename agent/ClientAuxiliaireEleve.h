#pragma once
// The agent's side of its elevated helper: the same program started with
// VIRELINE_ELEVE=1 and the hidden command auxiliaire-eleve, which says "prêt" once
// it has built its integrations, then answers one JSON line per request line on
// its standard output. Its standard error goes to the agent's.

#include <QProcess>
#include <QStringList>
#include <ostream>
#include <string>

struct ParametresAuxiliaire {
    // The agent's own program.
    QString programme;
    // The global options that name the machine and the module.
    QStringList arguments;
    int delaiDemarrageMs = 60000;
    int delaiReponseMs = 120000;
};

class ClientAuxiliaireEleve {
public:
    ClientAuxiliaireEleve(const ParametresAuxiliaire& parametres, std::ostream& erreurs);
    // Closes its input, so that it ends; stops it when it does not.
    ~ClientAuxiliaireEleve();
    ClientAuxiliaireEleve(const ClientAuxiliaireEleve&) = delete;
    ClientAuxiliaireEleve& operator=(const ClientAuxiliaireEleve&) = delete;

    // Starts it and waits for its "prêt". False, with a message, when it does not
    // come in time; the helper is then stopped.
    bool Demarre();
    // Sends one line (without line feed) and answers the reply line. Empty, with a
    // message, when the helper is not there, has died, or does not answer in time;
    // a helper that does not answer is stopped, and no later request reaches it.
    std::string Echange(const std::string& ligne);

    bool EstPret() const { return pret; }
    // Process id of the helper; 0 when it does not run.
    qint64 Pid() const { return processus.processId(); }

private:
    bool LisLigne(std::string& ligne, int delaiMs);
    void Arrete();

    ParametresAuxiliaire parametres;
    std::ostream& erreurs;
    QProcess processus;
    QByteArray recu;
    bool pret = false;
    // The pipe to the helper refused a write: the request is lost.
    bool ecritureRatee = false;
};
