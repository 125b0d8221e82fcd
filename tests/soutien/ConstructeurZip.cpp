#include "ConstructeurZip.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <zip.h>

bool CreeZip(const QString& cheminHote, const MembresZip& membres) {
    int erreur = 0;
    zip_t* archive = zip_open(cheminHote.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    if (archive == nullptr)
        return false;
    for (const auto& [nom, contenu] : membres) {
        // libzip reads the buffers when the archive is closed: keep copies until then.
        auto* copie = static_cast<char*>(malloc(static_cast<size_t>(contenu.size()) + 1));
        memcpy(copie, contenu.constData(), static_cast<size_t>(contenu.size()));
        zip_source_t* source =
            zip_source_buffer(archive, copie, static_cast<zip_uint64_t>(contenu.size()), 1);
        if (source == nullptr)
            free(copie);
        if (source == nullptr ||
            zip_file_add(archive, nom.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

QByteArray OctetsZip(const MembresZip& membres) {
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/archive.zip");
    if (!CreeZip(chemin, membres))
        return {};
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
