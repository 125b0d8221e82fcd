#include "FichiersHote.h"

#include "Machine.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace FichiersHote {

namespace {

// Each level of a removal holds its folder open: far deeper than any Windows
// path, far below the descriptors a process may open.
constexpr int kProfondeurMaximale = 256;
// What one QByteArray may hold.
constexpr qint64 kLimiteMemoire = INT_MAX - 4096;

QString TexteErreur(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

QByteArray Local(const QString& chemin) {
    return QFile::encodeName(chemin);
}

bool EtatSansSuivre(const QString& chemin, struct stat& etat) {
    return ::lstat(Local(chemin).constData(), &etat) == 0;
}

QString RaisonSelonEtat(const struct stat& etat) {
    if (S_ISREG(etat.st_mode))
        return {};
    if (S_ISLNK(etat.st_mode))
        return QStringLiteral("c’est un lien symbolique, il n’est pas suivi");
    if (S_ISDIR(etat.st_mode))
        return QStringLiteral("c’est un dossier");
    if (S_ISFIFO(etat.st_mode))
        return QStringLiteral("c’est un tube nommé, pas un fichier ordinaire");
    if (S_ISSOCK(etat.st_mode))
        return QStringLiteral("c’est un socket, pas un fichier ordinaire");
    return QStringLiteral("c’est un périphérique, pas un fichier ordinaire");
}

qint64 Nanosecondes(const timespec& temps) {
    return static_cast<qint64>(temps.tv_sec) * 1000000000 + temps.tv_nsec;
}

QString TropGrand(qint64 taille, qint64 limite) {
    return QStringLiteral("fichier trop grand : %1 octets, %2 au plus").arg(taille).arg(TexteTaille(limite));
}

// Empties the folder open as `descripteur`, which it closes.
bool Vide(int descripteur, int profondeur) {
    DIR* flux = ::fdopendir(descripteur);
    if (flux == nullptr) {
        ::close(descripteur);
        return false;
    }
    // Names first: removing entries while reading the folder may skip some.
    std::vector<std::string> noms;
    while (const dirent* entree = ::readdir(flux)) {
        const std::string nom = entree->d_name;
        if (nom != "." && nom != "..")
            noms.push_back(nom);
    }
    const int dossier = ::dirfd(flux);
    bool vide = true;
    for (const std::string& nom : noms) {
        struct stat etat {};
        if (::fstatat(dossier, nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0) {
            vide = vide && errno == ENOENT;
            continue;
        }
        if (S_ISDIR(etat.st_mode)) {
            const int sous =
                profondeur < kProfondeurMaximale
                    ? ::openat(dossier, nom.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                    : -1;
            vide = sous >= 0 && Vide(sous, profondeur + 1) &&
                   ::unlinkat(dossier, nom.c_str(), AT_REMOVEDIR) == 0 && vide;
        } else {
            // A link, a file or a special file goes itself; what a link leads to stays.
            vide = ::unlinkat(dossier, nom.c_str(), 0) == 0 && vide;
        }
    }
    ::closedir(flux);
    return vide;
}

} // namespace

Sorte SorteDe(const QString& chemin) {
    struct stat etat {};
    if (!EtatSansSuivre(chemin, etat))
        return Absente;
    if (S_ISREG(etat.st_mode))
        return Ordinaire;
    if (S_ISDIR(etat.st_mode))
        return Dossier;
    return S_ISLNK(etat.st_mode) ? Lien : Speciale;
}

namespace {

// Calls `f` with each name of the folder until it returns false.
template <typename Fonction> void ParcoursNoms(const QString& dossier, Fonction f) {
    DIR* flux = ::opendir(Local(dossier).constData());
    if (flux == nullptr)
        return;
    while (const dirent* entree = ::readdir(flux)) {
        if (std::strcmp(entree->d_name, ".") == 0 || std::strcmp(entree->d_name, "..") == 0)
            continue;
        if (!f(entree->d_name))
            break;
    }
    ::closedir(flux);
}

bool EstAscii(const char* texte) {
    for (; *texte != 0; ++texte) {
        if (static_cast<unsigned char>(*texte) >= 0x80)
            return false;
    }
    return true;
}

char MinusculeAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EgauxAsciiSansCasse(const char* a, const QByteArray& b) {
    int i = 0;
    for (; a[i] != 0 && i < b.size(); ++i) {
        if (MinusculeAscii(a[i]) != MinusculeAscii(b[i]))
            return false;
    }
    return a[i] == 0 && i == b.size();
}

} // namespace

QStringList Noms(const QString& dossier) {
    QStringList noms;
    ParcoursNoms(dossier, [&](const char* nom) {
        noms.append(QFile::decodeName(nom));
        return true;
    });
    return noms;
}

QString NomSansCasse(const QString& dossier, const QString& nom) {
    // Two ASCII names compare byte by byte; any other is decoded, since a
    // character outside ASCII may fold to one inside it.
    const QByteArray local = Local(nom);
    const bool nomAscii = EstAscii(local.constData());
    QString trouve;
    ParcoursNoms(dossier, [&](const char* entree) {
        const bool egal = nomAscii && EstAscii(entree)
                              ? EgauxAsciiSansCasse(entree, local)
                              : QFile::decodeName(entree).compare(nom, Qt::CaseInsensitive) == 0;
        if (egal)
            trouve = QFile::decodeName(entree);
        return !egal;
    });
    return trouve;
}

bool ExisteSansLien(const QString& chemin, bool dossier) {
    // O_PATH opens nothing: a FIFO or a device on the path is not touched.
    open_how comment{};
    comment.flags = O_PATH | O_CLOEXEC | (dossier ? O_DIRECTORY : 0);
    comment.resolve = RESOLVE_NO_SYMLINKS;
    const long descripteur =
        ::syscall(SYS_openat2, AT_FDCWD, Local(chemin).constData(), &comment, sizeof comment);
    if (descripteur < 0)
        return false;
    ::close(static_cast<int>(descripteur));
    return true;
}

QString VerifieFichierMachine(const QString& chemin, qint64 limite) {
    const QString racine = Machine::Dossier();
    if (racine.isEmpty() || !chemin.startsWith(racine + QLatin1Char('/')))
        return QStringLiteral("ce n’est pas un fichier du dossier de la machine");
    QString courant = racine;
    const QStringList noms = chemin.mid(racine.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < noms.size(); ++i) {
        courant += QLatin1Char('/') + noms[i];
        if (SorteDe(courant) == Lien)
            return QStringLiteral("son dossier %1 est un lien symbolique, il n’est pas suivi").arg(courant);
    }
    // A folder, or a file under something else than a folder, fails its reader
    // as it would anywhere; only what would be followed or would block is refused here.
    struct stat etat {};
    if (!EtatSansSuivre(chemin, etat) || S_ISDIR(etat.st_mode))
        return {};
    if (const QString raison = RaisonSelonEtat(etat); !raison.isEmpty())
        return raison;
    return limite >= 0 && etat.st_size > limite ? TropGrand(etat.st_size, limite) : QString();
}

namespace {

// The fingerprint of what stands at the path when `sorte` (S_IFREG, S_IFDIR) is its kind.
bool EmpreinteDe(const QString& chemin, mode_t sorte, Empreinte& empreinte) {
    // Read before the entry: a change after it gets times at least as late.
    timespec maintenant{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &maintenant);
    struct stat etat {};
    if (!EtatSansSuivre(chemin, etat) || (etat.st_mode & S_IFMT) != sorte)
        return false;
    empreinte.taille = etat.st_size;
    empreinte.modificationNs = Nanosecondes(etat.st_mtim);
    empreinte.changementNs = Nanosecondes(etat.st_ctim);
    empreinte.volume = etat.st_dev;
    empreinte.index = etat.st_ino;
    empreinte.sure = empreinte.modificationNs < Nanosecondes(maintenant) &&
                     empreinte.changementNs < Nanosecondes(maintenant);
    return true;
}

} // namespace

bool DonneEmpreinte(const QString& chemin, Empreinte& empreinte) {
    return EmpreinteDe(chemin, S_IFREG, empreinte);
}

bool DonneEmpreinteDossier(const QString& chemin, Empreinte& empreinte) {
    return EmpreinteDe(chemin, S_IFDIR, empreinte);
}

namespace {

// A descriptor open for reading on the regular file, its state in `etat`; -1
// with `erreur`, and `absent` when nothing stands at the path.
int Ouvre(const QString& chemin, struct stat& etat, bool& absent, QString& erreur) {
    // Looked at before opening: opening a FIFO or a device may block or act.
    if (!EtatSansSuivre(chemin, etat)) {
        absent = errno == ENOENT || errno == ENOTDIR;
        erreur = TexteErreur(errno);
        return -1;
    }
    if (const QString raison = RaisonSelonEtat(etat); !raison.isEmpty()) {
        erreur = raison;
        return -1;
    }
    const int descripteur = ::open(Local(chemin).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descripteur < 0) {
        erreur = TexteErreur(errno);
        return -1;
    }
    // The entry may have been replaced since it was looked at.
    if (::fstat(descripteur, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(descripteur);
        erreur = QStringLiteral("ce n’est plus un fichier ordinaire");
        return -1;
    }
    return descripteur;
}

} // namespace

int OuvreEnLecture(const QString& chemin, QString& erreur) {
    struct stat etat {};
    bool absent = false;
    return Ouvre(chemin, etat, absent, erreur);
}

Lecture Lis(const QString& chemin, qint64 limite, QByteArray& octets, QString& erreur) {
    struct stat etat {};
    bool absent = false;
    QString raison;
    const int descripteur = Ouvre(chemin, etat, absent, raison);
    if (absent)
        return Absent;
    if (descripteur < 0) {
        erreur = raison;
        return Refuse;
    }
    limite = std::min<qint64>(limite, kLimiteMemoire);
    if (etat.st_size > limite) {
        erreur = TropGrand(etat.st_size, limite);
        ::close(descripteur);
        return Refuse;
    }
    QByteArray lus;
    lus.reserve(static_cast<int>(etat.st_size));
    char tampon[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(descripteur, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                erreur = TexteErreur(errno);
            ::close(descripteur);
            if (n < 0)
                return Refuse;
            octets = lus;
            return Lu;
        }
        // The file may grow while it is read: never more than the limit.
        if (lus.size() + n > limite) {
            erreur = TropGrand(lus.size() + n, limite);
            ::close(descripteur);
            return Refuse;
        }
        lus.append(tampon, static_cast<int>(n));
    }
}

int OuvreEnAjout(const QString& chemin, Identite& identite, QString& erreur) {
    struct stat etat {};
    if (EtatSansSuivre(chemin, etat)) {
        if (const QString raison = RaisonSelonEtat(etat); !raison.isEmpty()) {
            erreur = raison;
            return -1;
        }
    }
    const int descripteur = ::open(Local(chemin).constData(),
                                   O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descripteur < 0) {
        erreur = TexteErreur(errno);
        return -1;
    }
    if (::fstat(descripteur, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        erreur = QStringLiteral("ce n’est plus un fichier ordinaire");
        ::close(descripteur);
        return -1;
    }
    identite = Identite{etat.st_dev, etat.st_ino};
    return descripteur;
}

bool DesigneEncore(const QString& chemin, const Identite& identite) {
    struct stat etat {};
    return EtatSansSuivre(chemin, etat) && S_ISREG(etat.st_mode) &&
           Identite{etat.st_dev, etat.st_ino} == identite;
}

bool EcrisUneFois(int descripteur, const QByteArray& octets, QString& erreur) {
    const ssize_t ecrits = ::write(descripteur, octets.constData(), static_cast<size_t>(octets.size()));
    if (ecrits == octets.size())
        return true;
    erreur = ecrits < 0 ? TexteErreur(errno) : QStringLiteral("écriture incomplète");
    return false;
}

namespace {

// A new file beside `chemin`, with a name no other process or call takes.
int CreeVoisin(const QString& chemin, mode_t droits, QString& voisin) {
    static std::atomic<unsigned> compteur{0};
    for (int essai = 0; essai < 100; ++essai) {
        voisin = chemin + QStringLiteral(".%1-%2.nouveau").arg(::getpid()).arg(++compteur);
        const int descripteur =
            ::open(Local(voisin).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, droits);
        if (descripteur >= 0 || errno != EEXIST)
            return descripteur;
    }
    errno = EEXIST;
    return -1;
}

// Every byte, or the reason why not: a short write that makes no progress is a full disk.
bool EcrisTout(int descripteur, const QByteArray& octets, QString& erreur) {
    qint64 ecrits = 0;
    while (ecrits < octets.size()) {
        const ssize_t n =
            ::write(descripteur, octets.constData() + ecrits, static_cast<size_t>(octets.size() - ecrits));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            erreur = QStringLiteral("écriture impossible (%1)")
                         .arg(n < 0 ? TexteErreur(errno) : QStringLiteral("rien n’a pu être écrit"));
            return false;
        }
        ecrits += n;
    }
    return true;
}

// Writes the new file's bytes and brings them to the disk; the descriptor is closed.
bool Termine(int descripteur, const struct stat* ancien, const QByteArray& octets, QString& erreur) {
    bool fait = true;
    // The rights given at creation pass through the umask; the old file's are kept whole.
    if (ancien != nullptr && ::fchmod(descripteur, ancien->st_mode & 07777) != 0) {
        erreur = QStringLiteral("droits impossibles à reprendre (%1)").arg(TexteErreur(errno));
        fait = false;
    }
    fait = fait && EcrisTout(descripteur, octets, erreur);
    // A failed sync may have dropped the data: it is never taken for done.
    if (fait && ::fdatasync(descripteur) != 0) {
        erreur = QStringLiteral("synchronisation impossible (%1)").arg(TexteErreur(errno));
        fait = false;
    }
    if (::close(descripteur) != 0 && fait) {
        erreur = QStringLiteral("fermeture impossible (%1)").arg(TexteErreur(errno));
        fait = false;
    }
    return fait;
}

} // namespace

bool SynchroniseDossier(const QString& dossier, QString& erreur) {
    const int descripteur = ::open(Local(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool fait = descripteur >= 0 && ::fsync(descripteur) == 0;
    if (!fait)
        erreur = TexteErreur(errno);
    if (descripteur >= 0)
        ::close(descripteur);
    return fait;
}

bool Remplace(const QString& chemin, const QByteArray& octets, QString& erreur) {
    struct stat etat {};
    const bool existe = EtatSansSuivre(chemin, etat);
    if (existe && !S_ISREG(etat.st_mode)) {
        erreur = RaisonSelonEtat(etat);
        return false;
    }
    QString voisin;
    const int descripteur = CreeVoisin(chemin, existe ? (etat.st_mode & 07777) : 0666, voisin);
    if (descripteur < 0) {
        erreur = QStringLiteral("fichier temporaire impossible à créer (%1)").arg(TexteErreur(errno));
        return false;
    }
    if (!Termine(descripteur, existe ? &etat : nullptr, octets, erreur) ||
        ::rename(Local(voisin).constData(), Local(chemin).constData()) != 0) {
        if (erreur.isEmpty())
            erreur = QStringLiteral("remplacement impossible (%1)").arg(TexteErreur(errno));
        ::unlink(Local(voisin).constData());
        return false;
    }
    // Until its folder reaches the disk, the rename may be lost with the power.
    QString raison;
    if (!SynchroniseDossier(QFileInfo(chemin).absolutePath(), raison)) {
        erreur = QStringLiteral("dossier impossible à synchroniser (%1) ; le nouveau contenu est en place")
                     .arg(raison);
        return false;
    }
    return true;
}

bool EstTemporaireAbandonne(const QString& nom) {
    static const QRegularExpression modele(QStringLiteral("^.+\\.(\\d+)-\\d+\\.nouveau$"));
    const QRegularExpressionMatch trouve = modele.match(nom);
    if (!trouve.hasMatch())
        return false;
    const pid_t processus = static_cast<pid_t>(trouve.captured(1).toLongLong());
    // Still written by a living process: its rename will take it.
    return processus > 0 && ::kill(processus, 0) != 0 && errno == ESRCH;
}

QStringList NettoieTemporaires(const QString& dossier) {
    QStringList enleves;
    for (const QString& nom : Noms(dossier)) {
        const QString chemin = dossier + QLatin1Char('/') + nom;
        if (EstTemporaireAbandonne(nom) && SorteDe(chemin) == Ordinaire &&
            ::unlink(Local(chemin).constData()) == 0)
            enleves << nom;
    }
    return enleves;
}

bool DetruisArbre(const QString& chemin) {
    const int descripteur =
        ::open(Local(chemin).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descripteur < 0)
        return false;
    return Vide(descripteur, 0) && ::rmdir(Local(chemin).constData()) == 0;
}

QString CheminReel(const QString& chemin, QString* erreur) {
    char reel[PATH_MAX];
    if (::realpath(Local(chemin).constData(), reel) == nullptr) {
        if (erreur)
            *erreur = TexteErreur(errno);
        return {};
    }
    return QFile::decodeName(reel);
}

QString TexteTaille(qint64 octets) {
    constexpr qint64 kMio = 1024 * 1024;
    if (octets >= kMio && octets % kMio == 0)
        return QStringLiteral("%1 Mio").arg(octets / kMio);
    if (octets >= 1024 && octets % 1024 == 0)
        return QStringLiteral("%1 Kio").arg(octets / 1024);
    return QStringLiteral("%1 octets").arg(octets);
}

} // namespace FichiersHote
