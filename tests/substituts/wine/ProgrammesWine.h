#pragma once
// Runs the two sides of a comparison: a Windows program under wine64 with the
// test run's private prefix (WINEPREFIX, set by ctest), and a Linux program of
// the build on a machine folder. Each run is waited for on its exit, and killed
// when it has not ended after kLimiteMs.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class ProgrammesWine {
public:
    static constexpr int kLimiteMs = 120 * 1000;

    struct Sortie {
        bool termine = false; // ended by itself, with exit code `code`
        int code = -1;
        QByteArray sortie;
        QByteArray erreurs;
    };

    // Why these tests cannot run here (no wine64, no prefix, a Windows program
    // that was not built); empty when they can.
    static QString Manque();

    // Host path of a Windows program of the build (bin/windows/<nom>.exe).
    static QString ProgrammeWindows(const QString& nom);
    // A host path as Wine's Z: drive shows it.
    static QString CheminWindows(const QString& hote);

    // A Windows program, or one of Wine's own such as "regedit".
    static Sortie LanceSousWine(const QString& programme, const QStringList& arguments);
    // A Linux program of the build, on `machine`, elevated as Wine's user is.
    static Sortie LanceSurMachine(const QString& programme, const QStringList& arguments,
                                  const QString& machine);

    // Why a run failed, for an assertion's message; empty when it ended with 0.
    static QString Echec(const Sortie& sortie);

private:
    static Sortie Lance(const QString& programme, const QStringList& arguments,
                        const QProcessEnvironment& environnement);
};
