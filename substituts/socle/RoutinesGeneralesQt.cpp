/*
 * Reads named members of zip packages with libzip and decodes them to text, and offers a filter
 * that strips what a strict JSON parser would reject. The archive is opened once from a descriptor
 * that FichiersHote opens on the host path; each member is sized, capped at 1 MiB, read whole,
 * then read once more so libzip checks its checksum. DonneContenuFichier is the one-member case of
 * DonneContenusFichiers.
 */
#include "RoutinesGeneralesQt.h"

#include "FichiersHote.h"
#include "RoutinesFichier.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace RoutinesGeneralesQt {

namespace {

// The members read are a package's texts (manifest.json, install.rdf): a few
// kilobytes. A larger one is refused before it is unpacked.
constexpr zip_uint64_t kTailleMaximale = 1024u * 1024u;

// Deleters for unique_ptr: zip_discard closes the archive without writing anything back, and
// zip_fclose ends a member read.
struct FermeArchive {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FermeMembre {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

using Archive = std::unique_ptr<zip_t, FermeArchive>;

// Null when the file cannot be opened or is no zip archive.
Archive OuvreArchive(const QString& hote) {
    QString raison;
    const int descripteur = FichiersHote::OuvreEnLecture(hote, raison);
    if (descripteur < 0)
        return nullptr;
    int erreur = 0;
    // On success the archive owns the descriptor and closes it when discarded; on failure the
    // descriptor is still open, so it is closed here.
    Archive archive(zip_fdopen(descripteur, 0, &erreur));
    if (!archive)
        ::close(descripteur);
    return archive;
}

bool LisMembre(zip_t* archive, const QByteArray& nom, QByteArray& octets) {
    zip_stat_t info;
    zip_stat_init(&info);
    // A member whose size libzip cannot give is refused too, as the buffer is sized from it.
    if (zip_stat(archive, nom.constData(), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE) ||
        info.size > kTailleMaximale)
        return false;
    std::unique_ptr<zip_file_t, FermeMembre> membre(zip_fopen_index(archive, info.index, 0));
    if (!membre)
        return false;
    octets.resize(static_cast<int>(info.size));
    zip_int64_t lus = 0;
    // zip_fread may answer fewer bytes than asked, so reading goes on until the whole size is in;
    // zero or an error before that means a truncated or damaged member.
    while (static_cast<zip_uint64_t>(lus) < info.size) {
        const zip_int64_t n =
            zip_fread(membre.get(), octets.data() + lus, info.size - static_cast<zip_uint64_t>(lus));
        if (n <= 0)
            return false;
        lus += n;
    }
    // The checksum is only checked when the end of the member is read.
    char fin = 0;
    return zip_fread(membre.get(), &fin, 1) == 0;
}

UniChaine EnTexte(QByteArray octets, UniChaine::Codage codage, int format) {
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    UniChaine texte(octets.toStdString(), codage);
    if (format == FormatTexte)
        texte.Remplace("\r\n", "\n");
    return texte;
}

} // namespace

bool DonneContenuFichier(const UniChemin& archive, const UniChaine& membre, UniChaine::Codage codage,
                         int format, UniChaine& texte) {
    const std::vector<std::optional<UniChaine>> textes =
        DonneContenusFichiers(archive, {membre}, codage, format);
    if (!textes.front())
        return false;
    texte = *textes.front();
    return true;
}

std::vector<std::optional<UniChaine>> DonneContenusFichiers(const UniChemin& archive,
                                                            const std::vector<UniChaine>& membres,
                                                            UniChaine::Codage codage, int format) {
    // One empty slot per member, so a failed member keeps its place; when the archive cannot be
    // opened, every slot stays empty.
    std::vector<std::optional<UniChaine>> textes(membres.size());
    const QString hote = RoutinesFichier::CheminHote(archive);
    const Archive ouverte = hote.isEmpty() ? nullptr : OuvreArchive(hote);
    for (std::size_t i = 0; ouverte && i < membres.size(); ++i) {
        QByteArray octets;
        // Member names are handed to libzip as UTF-8 bytes; an empty name is skipped.
        if (!membres[i].EstVide() && LisMembre(ouverte.get(), membres[i].DonneQString().toUtf8(), octets))
            textes[i] = EnTexte(octets, codage, format);
    }
    return textes;
}

UniChaine FiltreContenuFichierJson(const UniChaine& texte) {
    QString q = texte.DonneQString();
    if (q.startsWith(QChar(0xFEFF)))
        q.remove(0, 1);
    while (q.endsWith(QChar(0)))
        q.chop(1);
    QStringList lignes = q.split(QLatin1Char('\n'));
    for (QString& ligne : lignes) {
        if (ligne.trimmed().startsWith(QLatin1String("//")))
            ligne.clear();
    }
    return UniChaine(lignes.join(QLatin1Char('\n')));
}

} // namespace RoutinesGeneralesQt
