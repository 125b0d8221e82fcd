#pragma once
// The agent run as a process on one machine folder, in French, its input closed
// so that it never asks anything, and stopped after 60 s; with one system call
// failed through the injection library when it is given a fault.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The call to fail: the process ("agent" or "auxiliaire"), the kind of call and
// its rank among the calls of that kind, from 1; rank 0 only counts the calls.
struct Panne {
    QString processus;
    QString sorte;
    long rang = 0;
};

struct Execution {
    // The exit code; -1 when the agent was stopped or ended on a signal.
    int code = -1;
    bool delaiDepasse = false;
    QString sortie;
    QString erreurs;
};

// A run that went wrong, in a few words: its code and its first error line.
QString Resume(const Execution& execution);

class LanceurAgent {
public:
    static constexpr int kDelaiMs = 60000;

    LanceurAgent(const QString& programme, const QString& injection);

    const QString& Programme() const { return programme; }
    const QString& Injection() const { return injection; }

    Execution Lance(const QString& machine, const QStringList& arguments) const;
    // The same with the injection library: `panne` names the call that fails and
    // `releve` receives a line for every call counted.
    Execution LanceEnPanne(const QString& machine, const QStringList& arguments, const Panne& panne,
                           const QString& releve) const;
    // The agent given no machine, with `donnees` as XDG_DATA_HOME: it makes its
    // demo machine there.
    Execution LanceSansMachine(const QString& donnees, const QStringList& arguments) const;

private:
    Execution Execute(const QProcessEnvironment& environnement, const QStringList& arguments) const;

    QString programme;
    QString injection;
};
