/*
 * Changes a test file's bytes without changing its size, in one of the four manners, and waits
 * until the file system's clock has passed a file's times. Change reads the file's times first
 * and, unless the change must be immediate, waits for the next tick. It then writes in place or
 * through a sibling renamed over the file, and puts the old write time back where the manner asks
 * for it.
 */
#include "ChangementsFichier.h"

#include <QFile>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct stat Etat(const QString& fichier) {
    struct stat etat {};
    EXPECT_EQ(::stat(QFile::encodeName(fichier).constData(), &etat), 0) << fichier.toStdString();
    return etat;
}

void Ecris(const QString& fichier, const QByteArray& octets) {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << fichier.toStdString();
    ASSERT_EQ(f.write(octets), octets.size());
}

void RemetDateEcriture(const QString& fichier, const timespec& date) {
    const timespec dates[2] = {date, date};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(fichier).constData(), dates, 0), 0);
}

bool Avant(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

void ChangementsFichier::Change(const QString& fichier, const QByteArray& octets, Maniere maniere) {
    const struct stat avant = Etat(fichier);
    // The manners differ only in times and inode, so an equal size leaves those as the only traces
    // of the change.
    ASSERT_EQ(octets.size(), avant.st_size) << "the change keeps the size";
    // Waiting puts the write in a later tick than the file's last change, so its times move;
    // EnPlaceAussitot skips the wait.
    if (maniere != EnPlaceAussitot)
        AttendsTic(fichier);
    if (maniere == RemplaceDateRemise) {
        const QString nouveau = fichier + QStringLiteral(".nouveau");
        Ecris(nouveau, octets);
        // Both the access and the write time become the old write time; utimensat cannot set the
        // change time, so that one still moves.
        RemetDateEcriture(nouveau, avant.st_mtim);
        // The rename puts the new inode at the path in one step.
        ASSERT_EQ(::rename(QFile::encodeName(nouveau).constData(), QFile::encodeName(fichier).constData()),
                  0);
        return;
    }
    Ecris(fichier, octets);
    if (maniere == EnPlaceDateRemise)
        RemetDateEcriture(fichier, avant.st_mtim);
}

const char* ChangementsFichier::Nom(Maniere maniere) {
    switch (maniere) {
    case EnPlace:
        return "réécrit en place";
    case EnPlaceDateRemise:
        return "réécrit en place, date remise";
    case EnPlaceAussitot:
        return "réécrit en place aussitôt";
    default:
        return "remplacé, date remise";
    }
}

void ChangementsFichier::AttendsTic(const QString& fichier) {
    const struct stat etat = Etat(fichier);
    // Polls CLOCK_REALTIME_COARSE every millisecond (0 s, 1000000 ns) until both the write and the
    // change times are strictly earlier than it.
    const timespec pas{0, 1000000};
    for (;;) {
        timespec maintenant{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &maintenant);
        if (Avant(etat.st_mtim, maintenant) && Avant(etat.st_ctim, maintenant))
            return;
        ::nanosleep(&pas, nullptr);
    }
}
