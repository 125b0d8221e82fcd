/*
 * Builds zip archives with libzip from a list of named members, each given a fixed time so that
 * equal members give equal bytes. Each member's content is copied into a buffer that libzip owns
 * until the archive is closed. OctetsZip writes an archive into a temporary folder and returns its
 * bytes.
 */
#include "ConstructeurZip.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <zip.h>

namespace {

// A fixed date, so that the same members always give the same bytes.
constexpr time_t kDateMembres = 1600000000;

bool AjouteMembre(zip_t* archive, const QString& nom, const QByteArray& contenu) {
    // libzip reads the buffer when the archive is closed: it keeps a copy until then.
    auto* copie = static_cast<char*>(malloc(static_cast<size_t>(contenu.size()) + 1));
    memcpy(copie, contenu.constData(), static_cast<size_t>(contenu.size()));
    // The last argument 1 makes libzip free the copy together with the source; while no source
    // exists, the copy is freed here.
    zip_source_t* source = zip_source_buffer(archive, copie, static_cast<zip_uint64_t>(contenu.size()), 1);
    if (source == nullptr) {
        free(copie);
        return false;
    }
    const zip_int64_t index = zip_file_add(archive, nom.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // A source that was not added stays the caller's to free, and freeing it also frees the copy.
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    return zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kDateMembres, 0) == 0;
}

} // namespace

bool CreeZip(const QString& cheminHote, const MembresZip& membres) {
    int erreur = 0;
    // ZIP_TRUNCATE empties any archive already at the path.
    zip_t* archive = zip_open(cheminHote.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    if (archive == nullptr)
        return false;
    for (const auto& [nom, contenu] : membres) {
        if (!AjouteMembre(archive, nom, contenu)) {
            // zip_discard drops the archive without writing anything.
            zip_discard(archive);
            return false;
        }
    }
    // Members are read and written only here, so a failure at this point gives false.
    return zip_close(archive) == 0;
}

QByteArray OctetsZip(const MembresZip& membres) {
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/archive.zip");
    if (!CreeZip(chemin, membres))
        return {};
    QFile f(chemin);
    // The temporary folder and the archive in it are removed on return; empty bytes when the
    // archive cannot be made or read.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
