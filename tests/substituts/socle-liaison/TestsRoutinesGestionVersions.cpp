/*
 * Table-driven checks of RoutinesGestionVersions: DonneVersionCh joins a major and a minor number
 * with a dot, EstVersionPlusRecent and EstVersionPlusRecentOuEgale compare two dotted version
 * strings, and DonneSiVersionConnecteurEstAJour decides whether an installed version is at least
 * the connector's, splitting on a given separator.
 */
#include "RoutinesGestionVersions.h"

#include <gtest/gtest.h>

namespace {

using namespace RoutinesGestionVersions;

TEST(TestsRoutinesGestionVersions, DonneVersionChJointLesDeuxNombres) {
    EXPECT_EQ(DonneVersionCh(68, 0), UniChaine("68.0"));
    EXPECT_EQ(DonneVersionCh(103, 12), UniChaine("103.12"));
    EXPECT_EQ(DonneVersionCh(0, 0), UniChaine("0.0"));
    // 4294967295 is the largest 32-bit unsigned value; it must print in full, without sign or
    // wrap-around.
    EXPECT_EQ(DonneVersionCh(4294967295u, 1), UniChaine("4294967295.1"));
}

TEST(TestsRoutinesGestionVersions, LesVersionsSeComparentNombreParNombre) {
    struct Cas {
        const char* a;
        const char* b;
        bool plusRecente;    // b is more recent than a
        bool recenteOuEgale; // b equals a or is more recent
    };
    // Parts compare one by one as numbers, not as text: 91.2 is older than 91.13.1, 9 older than
    // 10, and 010 equals 10. Missing trailing parts count as zero, so 91, 91.0 and 91.0.0 are
    // equal. Values past 2^64 still compare correctly, a trailing b1 or esr and surrounding
    // whitespace do not change the result, and the empty, lettered, doubled-dot, trailing-dot,
    // leading-dot and Arabic-Indic-digit cases make both answers false.
    const Cas cas[] = {
        {"68.0", "91", true, true},
        {"91", "91.0", false, true},
        {"91.0.0", "91", false, true},
        {"91.2", "91.13.1", true, true},
        {"91.13.1", "91.2", false, false},
        {"91.2", "91.2.0.1", true, true},
        {"103.0", "102.99", false, false},
        {"9", "10", true, true},
        {"010", "10", false, true},
        {"18446744073709551615", "18446744073709551616", true, true},
        {"99999999999999999999.1", "99999999999999999999.0", false, false},
        {"91.0", "91.0b1", false, true},
        {"102.3.0", " 102.3.0esr\n", false, true},
        {"", "91", false, false},
        {"91", "", false, false},
        {"abc", "91", false, false},
        {"91", "v92", false, false},
        {"91", "92..1", false, false},
        {"91", "92.", false, false},
        {"91", ".92", false, false},
        {"91", "٩٢", false, false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(EstVersionPlusRecent(c.a, c.b), c.plusRecente) << '"' << c.a << "\" \"" << c.b << '"';
        EXPECT_EQ(EstVersionPlusRecentOuEgale(c.a, c.b), c.recenteOuEgale)
            << '"' << c.a << "\" \"" << c.b << '"';
    }
}

TEST(TestsRoutinesGestionVersions, LeConnecteurInstalleEstAJourSIlEstAuMoinsAussiRecent) {
    struct Cas {
        const char* connecteur;
        const char* installee;
        char separateur;
        bool aJour;
    };
    // The separator splits both strings, so with ',' 2,10 is newer than 2,9. An installed version
    // equal to or newer than the connector's is up to date, 2.1 counting as 2.1.0; an empty or
    // unreadable version on either side is not.
    const Cas cas[] = {
        {"2.1.0", "2.1", '.', true},  {"2.1.0", "2.1.1", '.', true}, {"2.1.0", "2.0.9", '.', false},
        {"2.1.0", "10.0", '.', true}, {"2,1", "2,10", ',', true},    {"2,10", "2,9", ',', false},
        {"2.1.0", "", '.', false},    {"", "2.1", '.', false},       {"2.1.0", "inconnue", '.', false},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(DonneSiVersionConnecteurEstAJour(c.connecteur, c.installee, c.separateur), c.aJour)
            << '"' << c.connecteur << "\" \"" << c.installee << "\" " << c.separateur;
    }
}

} // namespace
