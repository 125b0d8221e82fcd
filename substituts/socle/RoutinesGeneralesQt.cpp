#include "RoutinesGeneralesQt.h"

#include "FichiersHote.h"
#include "RoutinesFichier.h"

#include <QStringList>
#include <memory>
#include <unistd.h>
#include <zip.h>

namespace RoutinesGeneralesQt {

namespace {

// The members read are a package's texts (manifest.json, install.rdf): a few
// kilobytes. A larger one is refused before it is unpacked.
constexpr zip_uint64_t kTailleMaximale = 1024u * 1024u;

struct FermeArchive {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FermeMembre {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool LisMembre(const QString& hote, const QByteArray& nom, QByteArray& octets) {
    QString raison;
    const int descripteur = FichiersHote::OuvreEnLecture(hote, raison);
    if (descripteur < 0)
        return false;
    int erreur = 0;
    std::unique_ptr<zip_t, FermeArchive> archive(zip_fdopen(descripteur, 0, &erreur));
    if (!archive) {
        ::close(descripteur);
        return false;
    }
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat(archive.get(), nom.constData(), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE) ||
        info.size > kTailleMaximale)
        return false;
    std::unique_ptr<zip_file_t, FermeMembre> membre(zip_fopen_index(archive.get(), info.index, 0));
    if (!membre)
        return false;
    octets.resize(static_cast<int>(info.size));
    zip_int64_t lus = 0;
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

} // namespace

bool DonneContenuFichier(const UniChemin& archive, const UniChaine& membre, UniChaine::Codage codage,
                         int format, UniChaine& texte) {
    const QString hote = RoutinesFichier::CheminHote(archive);
    QByteArray octets;
    if (hote.isEmpty() || membre.EstVide() || !LisMembre(hote, membre.DonneQString().toUtf8(), octets))
        return false;
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    texte = UniChaine(octets.toStdString(), codage);
    if (format == FormatTexte)
        texte.Remplace("\r\n", "\n");
    return true;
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
