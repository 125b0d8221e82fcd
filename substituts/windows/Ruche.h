#pragma once
// The machine's two hives, HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, each kept
// in one file of the machine folder, <machine>/registre/HKLM.reg and HKCU.reg,
// in regedit's format (FormatRegedit.h).
//
// Every read takes the file as committed now, so a process sees at once what
// another one committed. The keys last read or written are reused while the
// file keeps its fingerprint (size, times, inode: FichiersHote::Empreinte),
// and, for a file written within the clock's last tick, its bytes. Changes are
// serialised between processes by a lock file beside the hive (HKLM.reg.lock)
// and saved atomically (FichiersHote::Remplace), then copied under
// <machine>/copies/ (CopiesSecours). A hive that cannot be parsed (an empty file
// included; an absent one is an empty registry) is reported on stderr with its line, answers
// ERROR_BADDB, and is never overwritten. A hive file that is a link, sits in a
// linked folder, is no regular file or is larger than 16 MiB is reported and
// answers ERROR_REGISTRY_IO_FAILED, and nothing is written.

#include "CleRegistre.h"
#include "CopiesSecours.h"

#include <QString>
#include <functional>
#include <memory>

class Ruche {
public:
    enum Racine { MachineLocale, UtilisateurCourant };

    // "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER".
    static QString Nom(Racine racine);
    // Host path of the hive file; empty when no machine is chosen.
    static QString Fichier(Racine racine);

    // The committed keys: ERROR_SUCCESS, ERROR_BADDB when the file cannot be
    // parsed, ERROR_REGISTRY_IO_FAILED when it cannot be read or there is no machine.
    static LONG Lis(Racine racine, std::shared_ptr<const CleRegistre>& cles);

    // Reads the hive under the lock and lets `modification` change the keys; they
    // are saved when it answers ERROR_SUCCESS and something changed. Its answer,
    // or the reading or saving error, is the result.
    static LONG Modifie(Racine racine, const std::function<LONG(CleRegistre&)>& modification);

    // The changes this thread makes to one hive while the object lives are saved
    // in one write when it ends (or at Termine), under one hold of the hive's
    // lock; other threads wait for it. Within another grouping, it adds nothing.
    class Regroupement {
    public:
        explicit Regroupement(Racine racine);
        ~Regroupement();
        Regroupement(const Regroupement&) = delete;
        Regroupement& operator=(const Regroupement&) = delete;

        // Saves the changes now: ERROR_SUCCESS, or the saving error.
        LONG Termine();

        struct EnCours; // in Ruche.cpp

    private:
        std::unique_ptr<EnCours> enCours;
    };

    // Puts the last sound copy back when the hive is damaged (CopiesSecours).
    static CopiesSecours::Bilan Restaure(Racine racine);
    // Whether the hive has a sound copy to put back.
    static bool CopieSaine(Racine racine);

    // What went wrong last in this thread with a hive file, in words for a message.
    static QString DerniereErreur();
};
