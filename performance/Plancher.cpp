/*
 * Does the floor's work on a machine folder, each file once: it parses both registry hives, every
 * profile's "extensions.json" and "xulstore.json", and each ".xpi" package's manifest, and it
 * reads "thunderbird.exe" whole. Execute runs three independent groups and returns 0 only when all
 * three succeeded. Within each group, a failed file does not stop the reading of the others, so
 * the work done is the same whatever fails. AnalyseRuche times a single hive parse in the
 * processor seconds of the calling thread.
 */
#include "Plancher.h"

#include "CleRegistre.h"
#include "FormatRegedit.h"

#include <QDirIterator>
#include <QFile>
#include <ctime>
#include <nlohmann/json.hpp>
#include <zip.h>

namespace {

// A file that cannot be opened gives an empty array, so an absent file and an empty file look the
// same to the callers.
QByteArray Lis(const QString& chemin) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

bool AnalyseJson(const QString& chemin) {
    const QByteArray octets = Lis(chemin);
    // With exceptions turned off, invalid JSON gives a discarded value instead of throwing; an
    // empty or unreadable file ends up discarded too, and so counts as a failure.
    const nlohmann::json document = nlohmann::json::parse(octets.begin(), octets.end(), nullptr, false);
    return !document.is_discarded();
}

// A hive not written yet is an empty registry, as the agent reads it.
bool AnalyseRegedit(const QString& chemin, const QString& nomRacine) {
    CleRegistre racine(nomRacine);
    FormatRegedit::ErreurLecture erreur;
    // A missing file succeeds without any parse. Otherwise the parsed tree in `racine` and the
    // error details are dropped, and only the success flag is kept.
    return !QFile::exists(chemin) || FormatRegedit::Lis(Lis(chemin), nomRacine, racine, erreur);
}

bool LisManifestePaquet(const QString& chemin) {
    int erreur = 0;
    // The error code is not used; any failure to open the archive just returns false.
    zip_t* archive = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY, &erreur);
    if (archive == nullptr)
        return false;
    zip_stat_t etat;
    zip_file_t* membre =
        zip_stat(archive, "manifest.json", 0, &etat) == 0 ? zip_fopen(archive, "manifest.json", 0) : nullptr;
    bool lu = false;
    if (membre != nullptr) {
        std::string texte(static_cast<std::size_t>(etat.size), '\0');
        // A short read or an invalid manifest leaves `lu` false.
        lu = zip_fread(membre, texte.data(), etat.size) == static_cast<zip_int64_t>(etat.size) &&
             !nlohmann::json::parse(texte, nullptr, false).is_discarded();
        zip_fclose(membre);
    }
    // The archive is closed on every path once it has been opened, after its member.
    zip_close(archive);
    return lu;
}

double SecondesProcesseur() {
    timespec temps{};
    // This clock counts only the processor time of this thread, so sleeps and other processes are
    // left out. For example, tv_sec 1 and tv_nsec 500000000 give 1.5.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &temps);
    return static_cast<double>(temps.tv_sec) + static_cast<double>(temps.tv_nsec) / 1e9;
}

} // namespace

int Plancher::Execute(const QString& machine) {
    // Each group is stored before they are combined, because with && a failing group would skip
    // the ones after it.
    const bool ruches = LisRuches(machine);
    const bool profils = LisProfils(machine);
    const bool paquets = LisPaquetsEtExecutables(machine);
    return ruches && profils && paquets ? 0 : 1;
}

double Plancher::AnalyseRuche(const QString& fichier, const QString& nomRacine) {
    const double debut = SecondesProcesseur();
    // The parse's result is ignored; only its duration is returned.
    AnalyseRegedit(fichier, nomRacine);
    return SecondesProcesseur() - debut;
}

bool Plancher::LisRuches(const QString& machine) {
    const bool hklm =
        AnalyseRegedit(machine + QStringLiteral("/registre/HKLM.reg"), QStringLiteral("HKEY_LOCAL_MACHINE"));
    // The call stays on the left of && so that it always runs, even when the HKLM parse failed;
    // the same order is used in the loops below.
    return AnalyseRegedit(machine + QStringLiteral("/registre/HKCU.reg"),
                          QStringLiteral("HKEY_CURRENT_USER")) &&
           hklm;
}

bool Plancher::LisProfils(const QString& machine) {
    bool lus = true;
    QDirIterator fichiers(machine + QStringLiteral("/C/Users"), {"extensions.json", "xulstore.json"},
                          QDir::Files, QDirIterator::Subdirectories);
    while (fichiers.hasNext())
        lus = AnalyseJson(fichiers.next()) && lus;
    return lus;
}

bool Plancher::LisPaquetsEtExecutables(const QString& machine) {
    bool lus = true;
    QDirIterator fichiers(machine + QStringLiteral("/C/Program Files"), {"*.xpi", "thunderbird.exe"},
                          QDir::Files, QDirIterator::Subdirectories);
    while (fichiers.hasNext()) {
        const QString chemin = fichiers.next();
        lus =
            (chemin.endsWith(QLatin1String(".xpi")) ? LisManifestePaquet(chemin) : !Lis(chemin).isEmpty()) &&
            lus;
    }
    return lus;
}
