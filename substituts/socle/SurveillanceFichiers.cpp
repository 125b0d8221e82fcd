/*
 * Watches with inotify the folders that hold the chosen files, and the desktop file when windows
 * matter, then filters events down to those files' names. Watching folders rather than files
 * catches a file renamed over its old self. The constructor sets everything up; AttendsChangement
 * drains pending events before each wait.
 */
#include "SurveillanceFichiers.h"

#include "Bureau.h"
#include "RoutinesFichier.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What a client does to a file it rewrites: in place, or a new file renamed over it.
constexpr std::uint32_t kEvenements = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

} // namespace

SurveillanceFichiers::SurveillanceFichiers(const std::vector<UniChemin>& fichiers, Fenetres fenetres) {
    // Non-blocking, so LisEvenements can read until nothing is left without hanging.
    descripteur = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descripteur < 0)
        return;
    for (const UniChemin& fichier : fichiers)
        Surveille(RoutinesFichier::CheminHote(fichier.DonneChaineEnEnlevantDernierComposantChemin()),
                  fichier.DonneDernierComposantChemin().DonneQString());
    if (fenetres == AvecFenetres) {
        const QFileInfo bureau(Bureau::Fichier());
        Surveille(bureau.path(), bureau.fileName());
    }
}

void SurveillanceFichiers::Surveille(const QString& dossierHote, const QString& nom) {
    if (dossierHote.isEmpty() || nom.isEmpty() ||
        ::inotify_add_watch(descripteur, QFile::encodeName(dossierHote).constData(), kEvenements) < 0)
        return;
    // A name is kept only when its folder could be watched, which is what EstActive tests.
    noms.push_back(nom.toLower());
}

SurveillanceFichiers::~SurveillanceFichiers() {
    if (descripteur >= 0)
        ::close(descripteur);
}

bool SurveillanceFichiers::AttendsChangement(QDeadlineTimer limite) {
    if (!EstActive())
        return false;
    for (;;) {
        if (LisEvenements())
            return true;
        const qint64 reste = limite.remainingTime();
        if (reste == 0)
            return false;
        pollfd attente{descripteur, POLLIN, 0};
        // A negative remaining time means no deadline, so poll waits without limit; a longer time
        // is capped to what poll accepts, and the loop goes round again.
        const int pret =
            ::poll(&attente, 1, reste < 0 ? -1 : static_cast<int>(std::min<qint64>(reste, INT_MAX)));
        if (pret < 0 && errno != EINTR)
            return false;
    }
}

bool SurveillanceFichiers::LisEvenements() {
    // Room for 16 events, each with the longest file name.
    alignas(inotify_event) char tampon[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool change = false;
    for (;;) {
        const ssize_t lus = ::read(descripteur, tampon, sizeof tampon);
        // Reading goes on until the queue is empty, so events already seen never wake a later
        // wait.
        if (lus <= 0)
            return change;
        for (ssize_t position = 0; position < lus;) {
            const auto* evenement = reinterpret_cast<const inotify_event*>(tampon + position);
            position += static_cast<ssize_t>(sizeof(inotify_event) + evenement->len);
            // An event without a name concerns the watched folder itself.
            if (evenement->len == 0)
                continue;
            const QString nom = QFile::decodeName(evenement->name).toLower();
            if (std::find(noms.begin(), noms.end(), nom) != noms.end())
                change = true;
        }
    }
}
