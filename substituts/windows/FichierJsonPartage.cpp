/*
 * Reads and writes one shared JSON store. Lis checks the path and reads at most 1 MiB. When the
 * bytes equal those last seen for that path it returns the cached document; otherwise it parses,
 * checks and caches the new one. Modifie takes the lock file, reads through Lis, lets the caller
 * change a copy and hands that copy to Enregistre. Enregistre serialises the document, refuses
 * oversize output, writes the store and its backup through CopiesSecours::Remplace, and primes the
 * cache. The cache is shared by the whole process, keyed by path and guarded by a mutex.
 */
#include "FichierJsonPartage.h"

#include "CopiesSecours.h"
#include "FichiersHote.h"
#include "ImbricationJson.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>
#include <map>
#include <mutex>

namespace {

// Far above what the machine's JSON stores hold; a larger file is refused
// before it is parsed.
constexpr qint64 kTailleMaximale = 1024 * 1024;

// Appended to the messages where a file is refused, so the reader knows nothing was written over
// it.
const char* const kLaisse = " ; le fichier est laissé tel quel";

// The last document read from each file, reused while its bytes stay the same:
// a store read at every access is parsed once per change only.
struct Lecture {
    QByteArray octets;
    std::shared_ptr<const nlohmann::json> document;
};
std::mutex verrouLectures;
// Keyed by host path and shared by every object of the process on the same file; this file only
// ever assigns entries.
std::map<QString, Lecture> dernieres;

} // namespace

FichierJsonPartage::FichierJsonPartage(const QString& cheminHote, const QString& description_,
                                       Verification verification_)
    : chemin(cheminHote), description(description_), verification(std::move(verification_)) {}

void FichierJsonPartage::Signale(const QString& probleme, const char* suite) const {
    // `erreur` is mutable, so const operations can record the last problem for Erreur and Verifie.
    erreur = probleme;
    std::cerr << description.toStdString() << " : "
              << (chemin.isEmpty() ? "(sans fichier)" : chemin.toStdString()) << " : "
              << probleme.toStdString() << suite << '\n';
}

QString FichierJsonPartage::Analyse(const QByteArray& octets, nlohmann::json& document) const {
    // Every document written holds at least "{}": an empty file is a write that never finished.
    if (octets.trimmed().isEmpty())
        return QStringLiteral("fichier vide, le document est perdu");
    // Depth is checked before parsing, so a deeply nested file is refused without being parsed.
    if (!ImbricationJson::EstRaisonnable(octets.constData(), static_cast<std::size_t>(octets.size())))
        return QStringLiteral("JSON imbriqué sur plus de %1 niveaux")
            .arg(ImbricationJson::kProfondeurMaximale);
    try {
        document = nlohmann::json::parse(octets.begin(), octets.end());
    } catch (const nlohmann::json::parse_error& e) {
        return QStringLiteral("JSON invalide à l’octet %1").arg(e.byte);
    }
    // The caller's check runs on each freshly parsed document; a cached document was checked when
    // it was stored.
    if (const QString raison = verification(document); !raison.isEmpty())
        return QStringLiteral("contenu inattendu (%1)").arg(raison);
    return {};
}

std::shared_ptr<const nlohmann::json> FichierJsonPartage::Lis() const {
    if (chemin.isEmpty()) {
        Signale(QStringLiteral("aucune machine n’est choisie"));
        return nullptr;
    }
    if (const QString raison = FichiersHote::VerifieFichierMachine(chemin, kTailleMaximale);
        !raison.isEmpty()) {
        Signale(raison, kLaisse);
        return nullptr;
    }
    QByteArray octets;
    QString raison;
    switch (FichiersHote::Lis(chemin, kTailleMaximale, octets, raison)) {
    case FichiersHote::Absent:
        // An absent file reads as an empty object that is not cached, so a fresh object is made at
        // each call.
        return std::make_shared<const nlohmann::json>(nlohmann::json::object());
    case FichiersHote::Refuse:
        Signale(QStringLiteral("lecture impossible (%1)").arg(raison), kLaisse);
        return nullptr;
    case FichiersHote::Lu:
        break;
    }
    {
        std::lock_guard<std::mutex> garde(verrouLectures);
        const auto derniere = dernieres.find(chemin);
        // The same bytes give back the same shared document, without parsing or checking it again.
        if (derniere != dernieres.end() && derniere->second.octets == octets)
            return derniere->second.document;
    }
    auto document = std::make_shared<nlohmann::json>();
    if (const QString defaut = Analyse(octets, *document); !defaut.isEmpty()) {
        Signale(defaut, kLaisse);
        return nullptr;
    }
    // The mutex is released while parsing, so two threads may parse at once; the later assignment
    // is the one kept.
    std::lock_guard<std::mutex> garde(verrouLectures);
    dernieres[chemin] = Lecture{octets, document};
    return document;
}

bool FichierJsonPartage::Modifie(const std::function<bool(nlohmann::json&)>& modification) const {
    if (chemin.isEmpty()) {
        Signale(QStringLiteral("aucune machine n’est choisie"));
        return false;
    }
    // Checked before the folder and the lock file are made: both would follow a link.
    if (const QString raison = FichiersHote::VerifieFichierMachine(chemin); !raison.isEmpty()) {
        Signale(raison, kLaisse);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(chemin).absolutePath())) {
        Signale(QStringLiteral("dossier impossible à créer"));
        return false;
    }
    VerrouFichier verrou(chemin + QStringLiteral(".lock"));
    // Passed to Prends with kAnnonceStockageMs; its message says how long the wait has lasted and
    // how long it may last.
    const auto annonce = [&] {
        Signale(QStringLiteral("un autre processus le modifie depuis %1 s ; attente de %2 s au plus")
                    .arg(VerrouFichier::kAnnonceStockageMs / 1000)
                    .arg(VerrouFichier::kAttenteStockageMs / 1000));
    };
    if (!verrou.Prends(VerrouFichier::kAttenteStockageMs, annonce, VerrouFichier::kAnnonceStockageMs)) {
        Signale(QStringLiteral("modification refusée : ") + verrou.Erreur());
        return false;
    }
    // Read under the lock, so no other holder of the lock file writes between this read and the
    // save.
    const std::shared_ptr<const nlohmann::json> lu = Lis();
    if (!lu)
        return false;
    // The change is made on a copy, so the shared document other readers hold stays as it is, and
    // a refused or failed change leaves the cache untouched.
    auto document = std::make_shared<nlohmann::json>(*lu);
    return modification(*document) && Enregistre(std::move(document));
}

bool FichierJsonPartage::Enregistre(std::shared_ptr<const nlohmann::json> document) const {
    std::string texte;
    try {
        // dump throws on a string that is not valid UTF-8; the store is then left alone.
        texte = document->dump(2) + '\n';
    } catch (const nlohmann::json::exception& e) {
        Signale(QStringLiteral("document impossible à écrire (%1)").arg(QString::fromUtf8(e.what())));
        return false;
    }
    // What could not be read back is not written.
    if (static_cast<qint64>(texte.size()) > kTailleMaximale) {
        Signale(QStringLiteral("écriture refusée : le document ferait %1 octets, %2 au plus")
                    .arg(texte.size())
                    .arg(FichiersHote::TexteTaille(kTailleMaximale)),
                kLaisse);
        return false;
    }
    // A failure returns before the cache is updated, even when only the backup failed and the new
    // store is already in place.
    if (QString raison; !CopiesSecours::Remplace(chemin, QByteArray::fromStdString(texte), raison)) {
        Signale(raison, kLaisse);
        return false;
    }
    // The document just written is the file's: the next read compares its bytes, not parses them.
    if (verification(*document).isEmpty()) {
        std::lock_guard<std::mutex> garde(verrouLectures);
        dernieres[chemin] = Lecture{QByteArray::fromStdString(texte), std::move(document)};
    }
    return true;
}

QString FichierJsonPartage::Verifie(bool ecriture) const {
    // With `ecriture`, the document is rewritten unchanged through Modifie, which exercises the
    // lock, the read and the write.
    const bool bon = ecriture ? Modifie([](nlohmann::json&) { return true; }) : Lis() != nullptr;
    return bon ? QString() : (chemin.isEmpty() ? QStringLiteral("(sans fichier)") : chemin) + " : " + erreur;
}

CopiesSecours::Controle FichierJsonPartage::Controle() const {
    // The lambda captures `this`, so the returned check can only be used while this object lives.
    return [this](const QByteArray& octets) {
        nlohmann::json document;
        return Analyse(octets, document);
    };
}

CopiesSecours::Bilan FichierJsonPartage::Restaure() const {
    // A link in the file's place is reported by the restore, before any lock file is made beside it.
    if (chemin.isEmpty() || !FichiersHote::VerifieFichierMachine(chemin).isEmpty())
        return CopiesSecours::Restaure(chemin, kTailleMaximale, Controle());
    // This is the same lock file as Modifie uses, so a restore never overlaps a change made under
    // that lock.
    VerrouFichier verrou(chemin + QStringLiteral(".lock"));
    if (!verrou.Prends(VerrouFichier::kAttenteStockageMs))
        return CopiesSecours::Bilan{CopiesSecours::Bilan::Irreparable, QStringLiteral("verrouillé"),
                                    verrou.Erreur()};
    return CopiesSecours::Restaure(chemin, kTailleMaximale, Controle());
}

bool FichierJsonPartage::CopieSaine() const {
    // The copy is judged with the same size limit and analysis as a read of the store.
    return CopiesSecours::CopieSaine(chemin, kTailleMaximale, Controle());
}
