#include "Ruche.h"

#include "FichiersHote.h"
#include "FormatRegedit.h"
#include "Machine.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <iostream>
#include <mutex>

namespace {

// Far above the hives of a machine that runs mail clients; a larger file is
// refused before it is parsed.
constexpr qint64 kTailleMaximale = 16 * 1024 * 1024;

// The last content read from a hive file, parsed or refused.
struct Lecture {
    QString chemin;
    QByteArray octets;
    std::shared_ptr<const CleRegistre> cles; // null when the content cannot be parsed
};

// Guards the last readings and serialises this process's writers.
std::mutex verrou;
Lecture dernieres[2];

thread_local QString derniereErreur;

void Signale(const QString& chemin, const QString& probleme) {
    derniereErreur = (chemin.isEmpty() ? QStringLiteral("(sans machine)") : chemin) + " : " + probleme;
    std::cerr << "Registre : " << (chemin.isEmpty() ? "(sans machine)" : chemin.toStdString()) << " : "
              << probleme.toStdString() << '\n';
}

LONG LisFichier(const QString& chemin, QByteArray& octets) {
    if (const QString raison = FichiersHote::VerifieFichierMachine(chemin, kTailleMaximale);
        !raison.isEmpty()) {
        Signale(chemin, raison + QStringLiteral(" ; le fichier est laissé tel quel"));
        return ERROR_REGISTRY_IO_FAILED;
    }
    QString erreur;
    if (FichiersHote::Lis(chemin, kTailleMaximale, octets, erreur) == FichiersHote::Refuse) {
        Signale(chemin, QStringLiteral("lecture impossible (%1)").arg(erreur));
        return ERROR_REGISTRY_IO_FAILED;
    }
    return ERROR_SUCCESS;
}

// Caller holds `verrou`.
LONG LisSousVerrou(Ruche::Racine racine, std::shared_ptr<const CleRegistre>& cles) {
    const QString chemin = Ruche::Fichier(racine);
    if (chemin.isEmpty()) {
        Signale(chemin, QStringLiteral("aucune machine n’est choisie"));
        return ERROR_REGISTRY_IO_FAILED;
    }
    QByteArray octets;
    if (const LONG resultat = LisFichier(chemin, octets); resultat != ERROR_SUCCESS)
        return resultat;
    Lecture& derniere = dernieres[racine];
    if (derniere.chemin != chemin || derniere.octets != octets) {
        auto lues = std::make_shared<CleRegistre>(Ruche::Nom(racine));
        FormatRegedit::ErreurLecture erreur;
        if (!FormatRegedit::Lis(octets, Ruche::Nom(racine), *lues, erreur)) {
            Signale(chemin, QStringLiteral("ligne %1 : %2 ; le fichier est laissé tel quel")
                                .arg(QString::number(erreur.ligne), erreur.raison));
            lues.reset();
        }
        derniere = Lecture{chemin, octets, std::move(lues)};
    }
    cles = derniere.cles;
    return cles ? ERROR_SUCCESS : ERROR_BADDB;
}

LONG Enregistre(Ruche::Racine racine, const QString& chemin, const CleRegistre& cles) {
    const QByteArray octets = FormatRegedit::Ecris(cles, Ruche::Nom(racine));
    // What could not be read back is not written.
    if (octets.size() > kTailleMaximale) {
        Signale(chemin,
                QStringLiteral("écriture refusée : la ruche ferait %1 octets, %2 au plus ; le fichier est "
                               "laissé tel quel")
                    .arg(octets.size())
                    .arg(FichiersHote::TexteTaille(kTailleMaximale)));
        return ERROR_REGISTRY_IO_FAILED;
    }
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit()) {
        Signale(chemin, QStringLiteral("écriture impossible (%1)").arg(f.errorString()));
        return ERROR_REGISTRY_IO_FAILED;
    }
    // The next read parses the file again: this process sees exactly what the others see.
    return ERROR_SUCCESS;
}

} // namespace

QString Ruche::Nom(Racine racine) {
    return racine == MachineLocale ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                   : QStringLiteral("HKEY_CURRENT_USER");
}

QString Ruche::Fichier(Racine racine) {
    const QString machine = Machine::Dossier();
    if (machine.isEmpty())
        return {};
    return machine + (racine == MachineLocale ? QStringLiteral("/registre/HKLM.reg")
                                              : QStringLiteral("/registre/HKCU.reg"));
}

QString Ruche::DerniereErreur() {
    return derniereErreur;
}

LONG Ruche::Lis(Racine racine, std::shared_ptr<const CleRegistre>& cles) {
    std::lock_guard<std::mutex> garde(verrou);
    return LisSousVerrou(racine, cles);
}

LONG Ruche::Modifie(Racine racine, const std::function<LONG(CleRegistre&)>& modification) {
    std::lock_guard<std::mutex> garde(verrou);
    const QString chemin = Fichier(racine);
    if (chemin.isEmpty()) {
        Signale(chemin, QStringLiteral("aucune machine n’est choisie"));
        return ERROR_REGISTRY_IO_FAILED;
    }
    // Checked before the folder and the lock file are made: both would follow a link.
    if (const QString raison = FichiersHote::VerifieFichierMachine(chemin); !raison.isEmpty()) {
        Signale(chemin, QStringLiteral("modification refusée : ") + raison);
        return ERROR_REGISTRY_IO_FAILED;
    }
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath())) {
        Signale(chemin, QStringLiteral("dossier impossible à créer"));
        return ERROR_REGISTRY_IO_FAILED;
    }
    VerrouFichier verrouFichier(chemin + QStringLiteral(".lock"));
    const auto annonce = [&] {
        Signale(chemin,
                QStringLiteral("un autre processus modifie la ruche depuis %1 s ; attente de %2 s au plus")
                    .arg(VerrouFichier::kAnnonceStockageMs / 1000)
                    .arg(VerrouFichier::kAttenteStockageMs / 1000));
    };
    if (!verrouFichier.Prends(VerrouFichier::kAttenteStockageMs, annonce,
                              VerrouFichier::kAnnonceStockageMs)) {
        Signale(chemin, QStringLiteral("modification refusée : ") + verrouFichier.Erreur());
        return ERROR_REGISTRY_IO_FAILED;
    }
    std::shared_ptr<const CleRegistre> actuelles;
    if (const LONG resultat = LisSousVerrou(racine, actuelles); resultat != ERROR_SUCCESS) {
        if (resultat == ERROR_BADDB)
            Signale(chemin, QStringLiteral("modification refusée : la ruche est illisible"));
        return resultat;
    }
    CleRegistre nouvelles = *actuelles;
    if (const LONG resultat = modification(nouvelles); resultat != ERROR_SUCCESS)
        return resultat;
    if (nouvelles == *actuelles)
        return ERROR_SUCCESS;
    return Enregistre(racine, chemin, nouvelles);
}
