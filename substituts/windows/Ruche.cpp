#include "Ruche.h"

#include "CopiesSecours.h"
#include "FichiersHote.h"
#include "FormatRegedit.h"
#include "Machine.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFileInfo>
#include <cstdint>
#include <iostream>
#include <memory>
#include <mutex>

namespace {

// Far above the hives of a machine that runs mail clients; a larger file is
// refused before it is parsed.
constexpr qint64 kTailleMaximale = 16 * 1024 * 1024;

// The last content read from or written to a hive file.
struct Lecture {
    QString chemin;
    FichiersHote::Empreinte empreinte; // taille -1 when the file had none
    // Kept while the fingerprint alone cannot prove the content (Empreinte::sure).
    QByteArray octets;
    std::shared_ptr<const CleRegistre> cles; // null when the content cannot be parsed
};

} // namespace

// The changes of one thread that wait for one write.
struct Ruche::Regroupement::EnCours {
    Ruche::Racine racine;
    std::unique_ptr<VerrouFichier> verrouFichier; // null until the first change
    bool modifie = false;
};

namespace {

using EnCours = Ruche::Regroupement::EnCours;

// Guards the last readings; held through a grouping of changes, so that no
// other thread sees them before they are saved.
std::recursive_mutex verrou;
// Never destroyed: freeing a large hive's keys one by one at exit costs a good
// part of parsing them, for nothing.
Lecture (&dernieres)[2] = *new Lecture[1][2];
thread_local EnCours* regroupement = nullptr;

thread_local QString derniereErreur;

void Signale(const QString& chemin, const QString& probleme) {
    derniereErreur = (chemin.isEmpty() ? QStringLiteral("(sans machine)") : chemin) + " : " + probleme;
    std::cerr << "Registre : " << (chemin.isEmpty() ? "(sans machine)" : chemin.toStdString()) << " : "
              << probleme.toStdString() << '\n';
}

// `absent` tells a hive never written (an empty registry) from an empty file.
LONG LisFichier(const QString& chemin, QByteArray& octets, bool* absent = nullptr) {
    if (const QString raison = FichiersHote::VerifieFichierMachine(chemin, kTailleMaximale);
        !raison.isEmpty()) {
        Signale(chemin, raison + QStringLiteral(" ; le fichier est laissé tel quel"));
        return ERROR_REGISTRY_IO_FAILED;
    }
    QString erreur;
    const FichiersHote::Lecture lecture = FichiersHote::Lis(chemin, kTailleMaximale, octets, erreur);
    if (lecture == FichiersHote::Refuse) {
        Signale(chemin, QStringLiteral("lecture impossible (%1)").arg(erreur));
        return ERROR_REGISTRY_IO_FAILED;
    }
    if (absent != nullptr)
        *absent = lecture == FichiersHote::Absent;
    return ERROR_SUCCESS;
}

QString DefautRuche(Ruche::Racine racine, const QByteArray& octets) {
    CleRegistre lues(Ruche::Nom(racine));
    FormatRegedit::ErreurLecture erreur;
    if (FormatRegedit::Lis(octets, Ruche::Nom(racine), lues, erreur))
        return {};
    return QStringLiteral("ligne %1 : %2").arg(QString::number(erreur.ligne), erreur.raison);
}

// Records what the file holds now; the bytes stay only while they are needed to know it again.
void Retiens(Lecture& derniere, const QString& chemin, const FichiersHote::Empreinte& empreinte,
             const QByteArray& octets, std::shared_ptr<const CleRegistre> cles) {
    derniere = Lecture{chemin, empreinte, empreinte.sure ? QByteArray() : octets, std::move(cles)};
}

// The keys last read are still the file's: same fingerprint, and, while the
// fingerprint cannot prove it alone, same bytes.
bool EstInchangee(Lecture& derniere, const QString& chemin) {
    FichiersHote::Empreinte empreinte;
    if (derniere.chemin != chemin || derniere.empreinte.taille < 0 ||
        !FichiersHote::DonneEmpreinte(chemin, empreinte) || empreinte != derniere.empreinte)
        return false;
    if (derniere.empreinte.sure)
        return true;
    QByteArray octets;
    if (LisFichier(chemin, octets) != ERROR_SUCCESS || octets != derniere.octets)
        return false;
    Retiens(derniere, chemin, empreinte, octets, derniere.cles);
    return true;
}

std::shared_ptr<const CleRegistre> Analyse(Ruche::Racine racine, const QString& chemin,
                                           const QByteArray& octets, bool absent) {
    auto lues = std::make_shared<CleRegistre>(Ruche::Nom(racine));
    FormatRegedit::ErreurLecture erreur;
    if (absent || FormatRegedit::Lis(octets, Ruche::Nom(racine), *lues, erreur))
        return lues;
    Signale(chemin, QStringLiteral("ligne %1 : %2 ; le fichier est laissé tel quel")
                        .arg(QString::number(erreur.ligne), erreur.raison));
    return nullptr;
}

// Caller holds `verrou`.
LONG LisSousVerrou(Ruche::Racine racine, std::shared_ptr<const CleRegistre>& cles) {
    const QString chemin = Ruche::Fichier(racine);
    if (chemin.isEmpty()) {
        Signale(chemin, QStringLiteral("aucune machine n’est choisie"));
        return ERROR_REGISTRY_IO_FAILED;
    }
    Lecture& derniere = dernieres[racine];
    // Changes waiting for a grouping's write are this thread's view, under the hive's lock.
    const bool enAttente = regroupement != nullptr && regroupement->racine == racine && regroupement->modifie;
    if (!enAttente && !EstInchangee(derniere, chemin)) {
        // Taken before the read: a change during it shows at the next one.
        FichiersHote::Empreinte empreinte;
        if (!FichiersHote::DonneEmpreinte(chemin, empreinte))
            empreinte = FichiersHote::Empreinte{};
        QByteArray octets;
        bool absent = false;
        if (const LONG resultat = LisFichier(chemin, octets, &absent); resultat != ERROR_SUCCESS)
            return resultat;
        Retiens(derniere, chemin, empreinte, octets, Analyse(racine, chemin, octets, absent));
    }
    cles = derniere.cles;
    return cles ? ERROR_SUCCESS : ERROR_BADDB;
}

LONG Enregistre(Ruche::Racine racine, const QString& chemin, std::shared_ptr<const CleRegistre> cles) {
    const QByteArray octets = FormatRegedit::Ecris(*cles, Ruche::Nom(racine));
    // What could not be read back is not written.
    if (octets.size() > kTailleMaximale) {
        Signale(chemin,
                QStringLiteral("écriture refusée : la ruche ferait %1 octets, %2 au plus ; le fichier est "
                               "laissé tel quel")
                    .arg(octets.size())
                    .arg(FichiersHote::TexteTaille(kTailleMaximale)));
        return ERROR_REGISTRY_IO_FAILED;
    }
    if (QString erreur; !CopiesSecours::Remplace(chemin, octets, erreur)) {
        Signale(chemin, erreur);
        return ERROR_REGISTRY_IO_FAILED;
    }
    // The keys just written are the file's: the next read needs no parse.
    FichiersHote::Empreinte empreinte;
    if (!FichiersHote::DonneEmpreinte(chemin, empreinte))
        empreinte = FichiersHote::Empreinte{};
    Retiens(dernieres[racine], chemin, empreinte, octets, std::move(cles));
    return ERROR_SUCCESS;
}

// Writes the changed keys; when the write fails, the reading goes with them.
LONG Sauve(Ruche::Racine racine, const QString& chemin) {
    Lecture& derniere = dernieres[racine];
    // A grouped change that failed half-way took the others with it.
    if (!derniere.cles) {
        Signale(chemin, QStringLiteral("modification abandonnée ; le fichier est laissé tel quel"));
        return ERROR_REGISTRY_IO_FAILED;
    }
    const LONG resultat = Enregistre(racine, chemin, derniere.cles);
    if (resultat != ERROR_SUCCESS)
        derniere = Lecture{};
    return resultat;
}

// The keys to change: those read, in place when nothing else holds them, else a copy.
std::shared_ptr<CleRegistre> Modifiables(Lecture& derniere, std::shared_ptr<const CleRegistre> actuelles) {
    const bool seules = actuelles.use_count() == 2; // the last reading's and this one
    if (seules)
        return std::const_pointer_cast<CleRegistre>(actuelles);
    auto copie = std::make_shared<CleRegistre>(*actuelles);
    derniere.cles = copie;
    return copie;
}

// Takes the hive's lock between processes for the changes to come, unless they
// belong to a grouping that holds it already.
bool PrendsVerrou(const QString& chemin, std::unique_ptr<VerrouFichier>& verrouFichier) {
    // Checked before the folder and the lock file are made: both would follow a link.
    if (const QString raison = FichiersHote::VerifieFichierMachine(chemin); !raison.isEmpty()) {
        Signale(chemin, QStringLiteral("modification refusée : ") + raison);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath())) {
        Signale(chemin, QStringLiteral("dossier impossible à créer"));
        return false;
    }
    verrouFichier = std::make_unique<VerrouFichier>(chemin + QStringLiteral(".lock"));
    const auto annonce = [&] {
        Signale(chemin,
                QStringLiteral("un autre processus modifie la ruche depuis %1 s ; attente de %2 s au plus")
                    .arg(VerrouFichier::kAnnonceStockageMs / 1000)
                    .arg(VerrouFichier::kAttenteStockageMs / 1000));
    };
    if (!verrouFichier->Prends(VerrouFichier::kAttenteStockageMs, annonce,
                               VerrouFichier::kAnnonceStockageMs)) {
        Signale(chemin, QStringLiteral("modification refusée : ") + verrouFichier->Erreur());
        verrouFichier.reset();
        return false;
    }
    return true;
}

// Applies the modification to the keys read under the lock. `modifie` tells
// whether any key changed; on a failure after a change, the reading is dropped
// so that the next one parses the file again.
LONG Applique(Ruche::Racine racine, const QString& chemin,
              const std::function<LONG(CleRegistre&)>& modification, bool& modifie) {
    std::shared_ptr<const CleRegistre> actuelles;
    if (const LONG resultat = LisSousVerrou(racine, actuelles); resultat != ERROR_SUCCESS) {
        if (resultat == ERROR_BADDB)
            Signale(chemin, QStringLiteral("modification refusée : la ruche est illisible"));
        return resultat;
    }
    Lecture& derniere = dernieres[racine];
    const std::shared_ptr<CleRegistre> cles = Modifiables(derniere, std::move(actuelles));
    const std::uint64_t avant = CleRegistre::ChangementsDuFil();
    const LONG resultat = modification(*cles);
    modifie = CleRegistre::ChangementsDuFil() != avant;
    if (resultat != ERROR_SUCCESS && modifie)
        derniere = Lecture{};
    return resultat;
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

CopiesSecours::Bilan Ruche::Restaure(Racine racine) {
    std::lock_guard<std::recursive_mutex> garde(verrou);
    const QString chemin = Fichier(racine);
    std::unique_ptr<VerrouFichier> verrouFichier;
    if (chemin.isEmpty() || !PrendsVerrou(chemin, verrouFichier))
        return CopiesSecours::Bilan{CopiesSecours::Bilan::Irreparable, QStringLiteral("verrouillé"),
                                    DerniereErreur()};
    const auto controle = [racine](const QByteArray& octets) { return DefautRuche(racine, octets); };
    const CopiesSecours::Bilan bilan = CopiesSecours::Restaure(chemin, kTailleMaximale, controle);
    dernieres[racine] = Lecture{};
    return bilan;
}

bool Ruche::CopieSaine(Racine racine) {
    const auto controle = [racine](const QByteArray& octets) { return DefautRuche(racine, octets); };
    return CopiesSecours::CopieSaine(Fichier(racine), kTailleMaximale, controle);
}

QString Ruche::DerniereErreur() {
    return derniereErreur;
}

LONG Ruche::Lis(Racine racine, std::shared_ptr<const CleRegistre>& cles) {
    std::lock_guard<std::recursive_mutex> garde(verrou);
    return LisSousVerrou(racine, cles);
}

LONG Ruche::Modifie(Racine racine, const std::function<LONG(CleRegistre&)>& modification) {
    std::lock_guard<std::recursive_mutex> garde(verrou);
    const QString chemin = Fichier(racine);
    if (chemin.isEmpty()) {
        Signale(chemin, QStringLiteral("aucune machine n’est choisie"));
        return ERROR_REGISTRY_IO_FAILED;
    }
    EnCours* groupe = regroupement != nullptr && regroupement->racine == racine ? regroupement : nullptr;
    std::unique_ptr<VerrouFichier> verrouSeul;
    std::unique_ptr<VerrouFichier>& verrouFichier = groupe != nullptr ? groupe->verrouFichier : verrouSeul;
    if (!verrouFichier && !PrendsVerrou(chemin, verrouFichier))
        return ERROR_REGISTRY_IO_FAILED;
    bool modifie = false;
    if (const LONG resultat = Applique(racine, chemin, modification, modifie);
        resultat != ERROR_SUCCESS || !modifie)
        return resultat;
    if (groupe != nullptr) {
        groupe->modifie = true;
        return ERROR_SUCCESS;
    }
    return Sauve(racine, chemin);
}

Ruche::Regroupement::Regroupement(Racine racine) {
    verrou.lock();
    if (regroupement == nullptr) {
        enCours = std::make_unique<EnCours>(EnCours{racine, nullptr, false});
        regroupement = enCours.get();
    }
}

Ruche::Regroupement::~Regroupement() {
    Termine();
    verrou.unlock();
}

LONG Ruche::Regroupement::Termine() {
    if (!enCours)
        return ERROR_SUCCESS;
    LONG resultat = ERROR_SUCCESS;
    if (enCours->modifie)
        resultat = Sauve(enCours->racine, Fichier(enCours->racine));
    regroupement = nullptr;
    enCours.reset();
    return resultat;
}
