#include "VerrouFichier.h"

#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Short enough that a freed lock is taken at once, long enough not to spin.
constexpr unsigned long kPasAttenteMs = 5;

QString TexteErreur(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

} // namespace

VerrouFichier::VerrouFichier(const QString& chemin_, Sorte sorte_) : chemin(chemin_), sorte(sorte_) {}

VerrouFichier::~VerrouFichier() {
    Rends();
}

bool VerrouFichier::Ouvre() {
    if (descripteur >= 0)
        return true;
    const QByteArray local = chemin.toLocal8Bit();
    // Close-on-exec: a program started meanwhile must not keep the lock alive.
    // A lock file that is a link is not followed, and nothing but a regular file
    // is opened; a folder is locked wherever the name given for it leads.
    const int drapeaux = sorte == Dossier ? O_RDONLY | O_DIRECTORY | O_CLOEXEC
                                          : O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    descripteur = ::open(local.constData(), drapeaux, 0644);
    if (descripteur < 0) {
        erreur =
            QStringLiteral("fichier de verrou impossible à ouvrir : %1 (%2)").arg(chemin, TexteErreur(errno));
        return false;
    }
    struct stat etat {};
    if (sorte == Fichier && (::fstat(descripteur, &etat) != 0 || !S_ISREG(etat.st_mode))) {
        erreur = QStringLiteral("le fichier de verrou n’est pas un fichier ordinaire : %1").arg(chemin);
        Rends();
        return false;
    }
    return true;
}

bool VerrouFichier::Prends(int attenteMs, const std::function<void()>& enAttente, int annonceMs) {
    erreur.clear();
    tenuAilleurs = false;
    if (pris)
        return true;
    if (!Ouvre())
        return false;
    QElapsedTimer chrono;
    chrono.start();
    bool attenteAnnoncee = false;
    for (;;) {
        if (::flock(descripteur, LOCK_EX | LOCK_NB) == 0) {
            pris = true;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            erreur = QStringLiteral("verrou impossible à prendre : %1 (%2)").arg(chemin, TexteErreur(errno));
            Rends();
            return false;
        }
        if (chrono.elapsed() >= attenteMs) {
            tenuAilleurs = true;
            erreur = QStringLiteral("verrou tenu par un autre processus depuis plus de %1 s : %2")
                         .arg(attenteMs / 1000.0)
                         .arg(chemin);
            Rends();
            return false;
        }
        if (!attenteAnnoncee && chrono.elapsed() >= annonceMs) {
            attenteAnnoncee = true;
            if (enAttente)
                enAttente();
        }
        QThread::msleep(kPasAttenteMs);
    }
}

void VerrouFichier::Rends() {
    if (descripteur >= 0)
        ::close(descripteur);
    descripteur = -1;
    pris = false;
}
