#pragma once
// A machine folder whose registry a test lays out through the Win32 functions.
// The process is not elevated during the test; its elevation is restored after.

#include "MachineDeTest.h"
#include "RegistreWin32.h"

#include <QByteArray>
#include <QString>

struct ValeurBrute {
    LONG resultat = ERROR_SUCCESS;
    DWORD type = REG_NONE;
    QByteArray octets;
};

class RegistreDeTest : public MachineDeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a value as an elevated process, creating its key, in the view `vue`.
    static void MetsValeurBrute(HKEY racine, const QString& chemin, const QString& nom, DWORD type,
                                const QByteArray& octets, REGSAM vue = 0);
    static ValeurBrute LisValeurBrute(HKEY racine, const QString& chemin, const QString& nom, REGSAM vue = 0);

private:
    bool eleve = false;
};

// A text as REG_SZ stores it: UTF-16LE with its terminating zero.
QByteArray TexteZ(const QString& texte);
