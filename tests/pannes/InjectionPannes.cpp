// Loaded into the agent through LD_PRELOAD: fails one chosen system call, as a
// full or failing disk would, and records every call of the kinds it watches.
// Set by the environment:
//   VIRELINE_MACHINE  the machine folder: only its files count, and pipes
//   PANNE_PROCESSUS   agent | auxiliaire: the process whose call fails
//   PANNE_SORTE       ecriture | synchronisation | renommage | lien | ouverture | dossier
//   PANNE_RANG        N: the Nth call of that kind fails; 0 only counts
//   PANNE_RELEVE      a file outside the machine that gets one line per call
//                     counted, "processus sorte rang chemin", and one line
//                     "INJECTEE processus sorte rang chemin errno" for the failed one
// The elevated helper is the same program started with "auxiliaire-eleve"; any
// other program (a mail client a step starts) is neither counted nor failed.

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

enum Sorte { Ecriture, Synchronisation, Renommage, Lien, Ouverture, Dossier, kNombreSortes };

constexpr const char* kNomsSortes[kNombreSortes] = {"ecriture", "synchronisation", "renommage",
                                                    "lien",     "ouverture",       "dossier"};
// What the system would answer: a full disk, a media error, access denied.
constexpr int kErreurs[kNombreSortes] = {ENOSPC, EIO, EACCES, EACCES, EACCES, EACCES};

// Read once at load time, before the process starts any thread.
const char* nomProcessus = nullptr;
bool processusChoisi = false;
int sorteChoisie = -1;
long rangChoisi = 0;
char machine[PATH_MAX];
std::size_t longueurMachine = 0;
char releve[PATH_MAX];

std::atomic<long> compteurs[kNombreSortes];

// The C library function that an entry point stands in front of.
template <typename Fonction> Fonction Reelle(const char* nom) {
    return reinterpret_cast<Fonction>(dlsym(RTLD_NEXT, nom));
}

using FonctionOpen = int (*)(const char*, int, ...);
using FonctionWrite = ssize_t (*)(int, const void*, std::size_t);

FonctionOpen OpenReel() {
    static const FonctionOpen f = Reelle<FonctionOpen>("open");
    return f;
}

FonctionWrite WriteReel() {
    static const FonctionWrite f = Reelle<FonctionWrite>("write");
    return f;
}

bool SousMachine(const char* chemin) {
    return longueurMachine > 0 && std::strncmp(chemin, machine, longueurMachine) == 0 &&
           (chemin[longueurMachine] == '\0' || chemin[longueurMachine] == '/');
}

bool CheminDescripteur(int descripteur, char* chemin, std::size_t taille) {
    char lien[64];
    std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", descripteur);
    const ssize_t n = readlink(lien, chemin, taille - 1);
    if (n < 0)
        return false;
    chemin[n] = '\0';
    return true;
}

// The absolute path that `chemin` names from `dossier`, its folder resolved by
// the system; the last name stays as given, since it may not exist yet.
void Resous(int dossier, const char* chemin, char* sortie) {
    char complet[2 * PATH_MAX];
    if (chemin[0] == '/') {
        std::snprintf(complet, sizeof complet, "%s", chemin);
    } else {
        char base[PATH_MAX];
        const bool connue = dossier == AT_FDCWD ? getcwd(base, sizeof base) != nullptr
                                                : CheminDescripteur(dossier, base, sizeof base);
        if (!connue)
            base[0] = '\0';
        std::snprintf(complet, sizeof complet, "%s/%s", base, chemin);
    }
    std::size_t longueur = std::strlen(complet);
    while (longueur > 1 && complet[longueur - 1] == '/')
        complet[--longueur] = '\0';
    char* separateur = std::strrchr(complet, '/');
    const char* nom = separateur != nullptr ? separateur + 1 : complet;
    if (separateur == nullptr || std::strcmp(nom, ".") == 0 || std::strcmp(nom, "..") == 0) {
        if (realpath(complet, sortie) == nullptr)
            std::snprintf(sortie, PATH_MAX, "%s", complet);
        return;
    }
    char reel[PATH_MAX];
    *separateur = '\0';
    const bool resolu = realpath(complet[0] != '\0' ? complet : "/", reel) != nullptr;
    *separateur = '/';
    // A path too long to resolve is kept as it was given.
    const int longueurResolue =
        resolu ? std::snprintf(sortie, PATH_MAX, "%s/%s", std::strcmp(reel, "/") == 0 ? "" : reel, nom) : -1;
    if (longueurResolue < 0 || longueurResolue >= PATH_MAX)
        std::snprintf(sortie, PATH_MAX, "%s", complet);
}

// One line of the record, appended in one call: both processes write there.
void Note(const char* ligne) {
    if (releve[0] == '\0')
        return;
    const int descripteur = OpenReel()(releve, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (descripteur < 0)
        return;
    WriteReel()(descripteur, ligne, std::strlen(ligne));
    close(descripteur);
}

// Counts a call of `sorte` on `chemin`; true when it is the one to fail.
bool Compte(Sorte sorte, const char* chemin) {
    const long rang = compteurs[sorte].fetch_add(1) + 1;
    char propre[PATH_MAX];
    std::snprintf(propre, sizeof propre, "%s", chemin);
    for (char* c = propre; *c != '\0'; ++c) {
        if (*c == '\n')
            *c = '?';
    }
    char ligne[PATH_MAX + 128];
    std::snprintf(ligne, sizeof ligne, "%s %s %ld %s\n", nomProcessus, kNomsSortes[sorte], rang, propre);
    Note(ligne);
    if (!processusChoisi || sorte != sorteChoisie || rang != rangChoisi)
        return false;
    std::snprintf(ligne, sizeof ligne, "INJECTEE %s %s %ld %s %d\n", nomProcessus, kNomsSortes[sorte], rang,
                  propre, kErreurs[sorte]);
    Note(ligne);
    return true;
}

bool Surveille() {
    return nomProcessus != nullptr;
}

// The writes counted: to a regular file of the machine, or to a pipe (the one to
// the helper); never to outputs 1 and 2, nor to an eventfd or a socket.
bool EcritureVisee(int descripteur, char* chemin) {
    if (descripteur == 1 || descripteur == 2)
        return false;
    struct stat etat {};
    if (fstat(descripteur, &etat) != 0 || !CheminDescripteur(descripteur, chemin, PATH_MAX))
        return false;
    return S_ISFIFO(etat.st_mode) || (S_ISREG(etat.st_mode) && SousMachine(chemin));
}

bool SynchronisationVisee(int descripteur, char* chemin) {
    struct stat etat {};
    if (fstat(descripteur, &etat) != 0 || !(S_ISREG(etat.st_mode) || S_ISDIR(etat.st_mode)))
        return false;
    return CheminDescripteur(descripteur, chemin, PATH_MAX) && SousMachine(chemin);
}

bool CheminVise(int dossier, const char* chemin, char* resolu) {
    if (chemin == nullptr)
        return false;
    Resous(dossier, chemin, resolu);
    return SousMachine(resolu);
}

// An empty source with AT_EMPTY_PATH names the descriptor itself.
bool SourceVisee(int dossier, const char* chemin, int drapeaux, char* resolu) {
    if (chemin != nullptr && chemin[0] == '\0' && (drapeaux & AT_EMPTY_PATH) != 0)
        return CheminDescripteur(dossier, resolu, PATH_MAX) && SousMachine(resolu);
    return CheminVise(dossier, chemin, resolu);
}

// True when the call must fail, errno then set; otherwise errno stays as it was.
bool EchoueEcriture(int descripteur) {
    const int avant = errno;
    char chemin[PATH_MAX];
    const bool echoue = Surveille() && EcritureVisee(descripteur, chemin) && Compte(Ecriture, chemin);
    errno = echoue ? kErreurs[Ecriture] : avant;
    return echoue;
}

bool EchoueSynchronisation(int descripteur) {
    const int avant = errno;
    char chemin[PATH_MAX];
    const bool echoue =
        Surveille() && SynchronisationVisee(descripteur, chemin) && Compte(Synchronisation, chemin);
    errno = echoue ? kErreurs[Synchronisation] : avant;
    return echoue;
}

// A rename or a link: counted once when its source or its target is in the machine.
bool EchoueDeuxChemins(Sorte sorte, int dossierSource, const char* source, int drapeaux, int dossierCible,
                       const char* cible) {
    if (!Surveille())
        return false;
    const int avant = errno;
    char resoluSource[PATH_MAX];
    char resoluCible[PATH_MAX];
    const bool sourceVisee = SourceVisee(dossierSource, source, drapeaux, resoluSource);
    const bool cibleVisee = CheminVise(dossierCible, cible, resoluCible);
    const bool echoue = (sourceVisee || cibleVisee) && Compte(sorte, cibleVisee ? resoluCible : resoluSource);
    errno = echoue ? kErreurs[sorte] : avant;
    return echoue;
}

bool EchoueChemin(Sorte sorte, int dossier, const char* chemin) {
    if (!Surveille())
        return false;
    const int avant = errno;
    char resolu[PATH_MAX];
    const bool echoue = CheminVise(dossier, chemin, resolu) && Compte(sorte, resolu);
    errno = echoue ? kErreurs[sorte] : avant;
    return echoue;
}

// The openings that can change something; O_TMPFILE comes with O_WRONLY or O_RDWR.
bool EchoueOuverture(int dossier, const char* chemin, int drapeaux) {
    return (drapeaux & (O_WRONLY | O_RDWR | O_CREAT)) != 0 && EchoueChemin(Ouverture, dossier, chemin);
}

bool DemandeMode(int drapeaux) {
    return (drapeaux & O_CREAT) != 0 || (drapeaux & O_TMPFILE) == O_TMPFILE;
}

bool EstNomme(const char* argument, const char* nom) {
    return std::strcmp(argument, nom) == 0;
}

// The process's part, from its program and its arguments.
const char* NomDuProcessus() {
    char programme[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", programme, sizeof programme - 1);
    if (n < 0)
        return nullptr;
    programme[n] = '\0';
    const char* barre = std::strrchr(programme, '/');
    if (!EstNomme(barre != nullptr ? barre + 1 : programme, "vireline-agent"))
        return nullptr;
    const int descripteur = OpenReel()("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (descripteur < 0)
        return "agent";
    static char arguments[64 * 1024];
    std::size_t lus = 0;
    for (;;) {
        const ssize_t lu = read(descripteur, arguments + lus, sizeof arguments - 1 - lus);
        if (lu <= 0)
            break;
        lus += static_cast<std::size_t>(lu);
    }
    close(descripteur);
    arguments[lus] = '\0';
    for (std::size_t i = std::strlen(arguments) + 1; i < lus; i += std::strlen(arguments + i) + 1) {
        if (EstNomme(arguments + i, "auxiliaire-eleve"))
            return "auxiliaire";
    }
    return "agent";
}

void Signale(const char* texte) {
    WriteReel()(2, texte, std::strlen(texte));
}

__attribute__((constructor)) void Prepare() {
    const char* dossierMachine = std::getenv("VIRELINE_MACHINE");
    if (dossierMachine == nullptr || realpath(dossierMachine, machine) == nullptr)
        return;
    longueurMachine = std::strlen(machine);
    if (const char* chemin = std::getenv("PANNE_RELEVE"))
        std::snprintf(releve, sizeof releve, "%s", chemin);
    nomProcessus = NomDuProcessus();
    if (nomProcessus == nullptr)
        return;
    const char* processus = std::getenv("PANNE_PROCESSUS");
    const char* sorte = std::getenv("PANNE_SORTE");
    const char* rang = std::getenv("PANNE_RANG");
    if (sorte != nullptr) {
        for (int i = 0; i < kNombreSortes; ++i) {
            if (EstNomme(sorte, kNomsSortes[i]))
                sorteChoisie = i;
        }
        if (sorteChoisie < 0)
            Signale("libInjectionPannes : PANNE_SORTE inconnue ; aucun appel n’échouera\n");
    }
    rangChoisi = rang != nullptr ? std::strtol(rang, nullptr, 10) : 0;
    processusChoisi =
        processus != nullptr && EstNomme(processus, nomProcessus) && sorteChoisie >= 0 && rangChoisi > 0;
}

} // namespace

// The entry points stood in front of, under the C library's names.
extern "C" {

ssize_t write(int descripteur, const void* octets, std::size_t taille) {
    if (EchoueEcriture(descripteur))
        return -1;
    return WriteReel()(descripteur, octets, taille);
}

ssize_t pwrite(int descripteur, const void* octets, std::size_t taille, off_t position) {
    static const auto reelle = Reelle<decltype(&pwrite)>("pwrite");
    if (EchoueEcriture(descripteur))
        return -1;
    return reelle(descripteur, octets, taille, position);
}

ssize_t pwrite64(int descripteur, const void* octets, std::size_t taille, off64_t position) {
    static const auto reelle = Reelle<decltype(&pwrite64)>("pwrite64");
    if (EchoueEcriture(descripteur))
        return -1;
    return reelle(descripteur, octets, taille, position);
}

ssize_t writev(int descripteur, const struct iovec* morceaux, int nombre) {
    static const auto reelle = Reelle<decltype(&writev)>("writev");
    if (EchoueEcriture(descripteur))
        return -1;
    return reelle(descripteur, morceaux, nombre);
}

// QFile::copy may go through sendfile.
ssize_t sendfile(int sortie, int entree, off_t* position, std::size_t taille) noexcept {
    static const auto reelle = Reelle<decltype(&sendfile)>("sendfile");
    if (EchoueEcriture(sortie))
        return -1;
    return reelle(sortie, entree, position, taille);
}

ssize_t sendfile64(int sortie, int entree, off64_t* position, std::size_t taille) noexcept {
    static const auto reelle = Reelle<decltype(&sendfile64)>("sendfile64");
    if (EchoueEcriture(sortie))
        return -1;
    return reelle(sortie, entree, position, taille);
}

int fsync(int descripteur) {
    static const auto reelle = Reelle<decltype(&fsync)>("fsync");
    if (EchoueSynchronisation(descripteur))
        return -1;
    return reelle(descripteur);
}

int fdatasync(int descripteur) {
    static const auto reelle = Reelle<decltype(&fdatasync)>("fdatasync");
    if (EchoueSynchronisation(descripteur))
        return -1;
    return reelle(descripteur);
}

int rename(const char* source, const char* cible) noexcept {
    static const auto reelle = Reelle<decltype(&rename)>("rename");
    if (EchoueDeuxChemins(Renommage, AT_FDCWD, source, 0, AT_FDCWD, cible))
        return -1;
    return reelle(source, cible);
}

int renameat(int dossierSource, const char* source, int dossierCible, const char* cible) noexcept {
    static const auto reelle = Reelle<decltype(&renameat)>("renameat");
    if (EchoueDeuxChemins(Renommage, dossierSource, source, 0, dossierCible, cible))
        return -1;
    return reelle(dossierSource, source, dossierCible, cible);
}

int renameat2(int dossierSource, const char* source, int dossierCible, const char* cible,
              unsigned int drapeaux) noexcept {
    static const auto reelle = Reelle<decltype(&renameat2)>("renameat2");
    if (EchoueDeuxChemins(Renommage, dossierSource, source, 0, dossierCible, cible))
        return -1;
    return reelle(dossierSource, source, dossierCible, cible, drapeaux);
}

int link(const char* source, const char* cible) noexcept {
    static const auto reelle = Reelle<decltype(&link)>("link");
    if (EchoueDeuxChemins(Lien, AT_FDCWD, source, 0, AT_FDCWD, cible))
        return -1;
    return reelle(source, cible);
}

// QSaveFile publishes a file opened with O_TMPFILE through linkat.
int linkat(int dossierSource, const char* source, int dossierCible, const char* cible,
           int drapeaux) noexcept {
    static const auto reelle = Reelle<decltype(&linkat)>("linkat");
    if (EchoueDeuxChemins(Lien, dossierSource, source, drapeaux, dossierCible, cible))
        return -1;
    return reelle(dossierSource, source, dossierCible, cible, drapeaux);
}

int mkdir(const char* chemin, mode_t droits) noexcept {
    static const auto reelle = Reelle<decltype(&mkdir)>("mkdir");
    if (EchoueChemin(Dossier, AT_FDCWD, chemin))
        return -1;
    return reelle(chemin, droits);
}

int mkdirat(int dossier, const char* chemin, mode_t droits) noexcept {
    static const auto reelle = Reelle<decltype(&mkdirat)>("mkdirat");
    if (EchoueChemin(Dossier, dossier, chemin))
        return -1;
    return reelle(dossier, chemin, droits);
}

int open(const char* chemin, int drapeaux, ...) {
    mode_t droits = 0;
    if (DemandeMode(drapeaux)) {
        va_list suite;
        va_start(suite, drapeaux);
        droits = static_cast<mode_t>(va_arg(suite, int));
        va_end(suite);
    }
    if (EchoueOuverture(AT_FDCWD, chemin, drapeaux))
        return -1;
    return OpenReel()(chemin, drapeaux, droits);
}

int open64(const char* chemin, int drapeaux, ...) {
    static const auto reelle = Reelle<FonctionOpen>("open64");
    mode_t droits = 0;
    if (DemandeMode(drapeaux)) {
        va_list suite;
        va_start(suite, drapeaux);
        droits = static_cast<mode_t>(va_arg(suite, int));
        va_end(suite);
    }
    if (EchoueOuverture(AT_FDCWD, chemin, drapeaux))
        return -1;
    return reelle(chemin, drapeaux, droits);
}

int openat(int dossier, const char* chemin, int drapeaux, ...) {
    static const auto reelle = Reelle<int (*)(int, const char*, int, ...)>("openat");
    mode_t droits = 0;
    if (DemandeMode(drapeaux)) {
        va_list suite;
        va_start(suite, drapeaux);
        droits = static_cast<mode_t>(va_arg(suite, int));
        va_end(suite);
    }
    if (EchoueOuverture(dossier, chemin, drapeaux))
        return -1;
    return reelle(dossier, chemin, drapeaux, droits);
}

int openat64(int dossier, const char* chemin, int drapeaux, ...) {
    static const auto reelle = Reelle<int (*)(int, const char*, int, ...)>("openat64");
    mode_t droits = 0;
    if (DemandeMode(drapeaux)) {
        va_list suite;
        va_start(suite, drapeaux);
        droits = static_cast<mode_t>(va_arg(suite, int));
        va_end(suite);
    }
    if (EchoueOuverture(dossier, chemin, drapeaux))
        return -1;
    return reelle(dossier, chemin, drapeaux, droits);
}

// The forms _FORTIFY_SOURCE calls, without a mode.
int __open_2(const char* chemin, int drapeaux) {
    static const auto reelle = Reelle<int (*)(const char*, int)>("__open_2");
    if (EchoueOuverture(AT_FDCWD, chemin, drapeaux))
        return -1;
    return reelle(chemin, drapeaux);
}

int __open64_2(const char* chemin, int drapeaux) {
    static const auto reelle = Reelle<int (*)(const char*, int)>("__open64_2");
    if (EchoueOuverture(AT_FDCWD, chemin, drapeaux))
        return -1;
    return reelle(chemin, drapeaux);
}

int __openat_2(int dossier, const char* chemin, int drapeaux) {
    static const auto reelle = Reelle<int (*)(int, const char*, int)>("__openat_2");
    if (EchoueOuverture(dossier, chemin, drapeaux))
        return -1;
    return reelle(dossier, chemin, drapeaux);
}

int __openat64_2(int dossier, const char* chemin, int drapeaux) {
    static const auto reelle = Reelle<int (*)(int, const char*, int)>("__openat64_2");
    if (EchoueOuverture(dossier, chemin, drapeaux))
        return -1;
    return reelle(dossier, chemin, drapeaux);
}

int creat(const char* chemin, mode_t droits) {
    static const auto reelle = Reelle<decltype(&creat)>("creat");
    if (EchoueOuverture(AT_FDCWD, chemin, O_WRONLY | O_CREAT | O_TRUNC))
        return -1;
    return reelle(chemin, droits);
}

int creat64(const char* chemin, mode_t droits) {
    static const auto reelle = Reelle<decltype(&creat64)>("creat64");
    if (EchoueOuverture(AT_FDCWD, chemin, O_WRONLY | O_CREAT | O_TRUNC))
        return -1;
    return reelle(chemin, droits);
}

// The C++ library opens its streams through fopen, whose inner open is out of reach.
FILE* fopen(const char* chemin, const char* mode) {
    static const auto reelle = Reelle<decltype(&fopen)>("fopen");
    if (mode != nullptr && std::strpbrk(mode, "wa+") != nullptr && EchoueChemin(Ouverture, AT_FDCWD, chemin))
        return nullptr;
    return reelle(chemin, mode);
}

FILE* fopen64(const char* chemin, const char* mode) {
    static const auto reelle = Reelle<decltype(&fopen64)>("fopen64");
    if (mode != nullptr && std::strpbrk(mode, "wa+") != nullptr && EchoueChemin(Ouverture, AT_FDCWD, chemin))
        return nullptr;
    return reelle(chemin, mode);
}

} // extern "C"
