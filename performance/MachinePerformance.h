#pragma once
// A machine for measurements: the demo machine (Thunderbird 91, Postbox 7, the
// agent installed) with its Thunderbird profiles replaced by `profils` profiles
// used for a while, and, when asked, a user hive grown to the size of a real one
// (5.9 MB, about 18,600 keys).

#include <QString>

class MachinePerformance {
public:
    // Makes the machine in `dossier` (absent or empty). Throws std::runtime_error.
    static void Cree(const QString& dossier, int profils, bool grosseRuche);

    // What Thunderbird writes once the user has enabled the connector in every
    // profile and its button shows on the compose toolbar.
    static void ActiveConnecteur(const QString& dossier);

    // Host path of the user hive.
    static QString RucheUtilisateur(const QString& dossier);

private:
    static QString DossierProfils(const QString& dossier);
    static void EcrisProfils(const QString& dossier, int profils, bool connecteurActif);
    static void GrossisRuche(const QString& dossier);
};
