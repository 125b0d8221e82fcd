/*
 * Puts links, FIFOs and sockets where a test expects files, each replacing whatever stood at the
 * path. It also describes a folder tree entry by entry without following links, so that a test can
 * compare two snapshots. Sentinelle fills a temporary folder with two files, and a test compares
 * its Contenu before and after a command.
 */
#include "EntreesHostiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Remplace(const QString& chemin) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(chemin).absolutePath())) << chemin.toStdString();
    const QFileInfo info(chemin);
    // isDir follows links, so the isSymLink test keeps a link to a folder from having its target
    // emptied; such a link is removed like a file.
    if (info.isDir() && !info.isSymLink()) {
        ASSERT_TRUE(QDir(chemin).removeRecursively()) << chemin.toStdString();
    } else if (info.exists() || info.isSymLink()) {
        ASSERT_TRUE(QFile::remove(chemin)) << chemin.toStdString();
    }
}

void CreeNoeud(const QString& chemin, mode_t sorte) {
    Remplace(chemin);
    // The mode 0644 is reduced by the umask; for a FIFO or a socket the device number is not used.
    ASSERT_EQ(::mknod(QFile::encodeName(chemin).constData(), sorte | 0644, 0), 0) << chemin.toStdString();
}

} // namespace

namespace EntreesHostiles {

void CreeLien(const QString& cible, const QString& lien) {
    Remplace(lien);
    ASSERT_TRUE(QFile::link(cible, lien)) << lien.toStdString();
}

void CreeTube(const QString& chemin) {
    CreeNoeud(chemin, S_IFIFO);
}

void CreeSocket(const QString& chemin) {
    CreeNoeud(chemin, S_IFSOCK);
}

QByteArray Decrit(const QString& chemin) {
    struct stat etat {};
    if (::lstat(QFile::encodeName(chemin).constData(), &etat) != 0)
        return "absent";
    if (S_ISLNK(etat.st_mode)) {
        char cible[4096];
        // readlink adds no terminating zero, so the returned length bounds the text; a failure
        // (-1) gives an empty target.
        const ssize_t taille = ::readlink(QFile::encodeName(chemin).constData(), cible, sizeof cible);
        return "lien → " + QByteArray(cible, static_cast<int>(std::max<ssize_t>(taille, 0)));
    }
    if (S_ISDIR(etat.st_mode))
        return "dossier";
    if (!S_ISREG(etat.st_mode))
        return "fichier spécial";
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("illisible");
}

QMap<QString, QByteArray> Contenu(const QString& dossier) {
    QMap<QString, QByteArray> contenu;
    for (QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString chemin = it.next();
        // Keys keep the separator after the folder, for example "/sous/dossier/garde.txt".
        contenu[chemin.mid(dossier.size())] = Decrit(chemin);
    }
    return contenu;
}

} // namespace EntreesHostiles

Sentinelle::Sentinelle() {
    EXPECT_TRUE(dossier.isValid());
    for (const char* nom : {"/garde.txt", "/sous/dossier/garde.txt"}) {
        const QString chemin = Chemin() + nom;
        EXPECT_TRUE(QDir().mkpath(QFileInfo(chemin).absolutePath()));
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file holds its own relative path after "à garder : ", so the two contents differ.
        f.write(QByteArray("à garder : ") + nom);
    }
}
