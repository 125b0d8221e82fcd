#pragma once
// The machine folder that the stand-ins of this process work on, chosen for
// the time of an installation, with an elevated process's rights when it
// writes under HKEY_LOCAL_MACHINE; the previous choice comes back afterwards.

#include <QString>

class MachineChoisie {
public:
    MachineChoisie(const QString& dossier, bool eleve);
    ~MachineChoisie();
    MachineChoisie(const MachineChoisie&) = delete;
    MachineChoisie& operator=(const MachineChoisie&) = delete;

private:
    QString dossierPrecedent;
    bool elevePrecedent;
};
