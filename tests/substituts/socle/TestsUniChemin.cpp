/*
 * Tests UniChemin's joining of components with a single backslash between them, and its splitting
 * of a path into last component, parent, extension and stem.
 */
#include "UniChemin.h"

#include <gtest/gtest.h>

namespace {

TEST(UniChemin, AjouteComposantAvecUneSeuleBarre) {
    struct Cas {
        const char* chemin;
        const char* composant;
        const char* attendu;
    };
    // A trailing backslash on the base and a leading one on the component merge into one. An empty
    // base gives the component alone, and an empty component leaves the path as it was.
    const Cas cas[] = {
        {"C:\\Users", "Utilisateur", "C:\\Users\\Utilisateur"},
        {"C:\\Users\\", "Utilisateur", "C:\\Users\\Utilisateur"},
        {"C:\\Users\\", "\\Utilisateur", "C:\\Users\\Utilisateur"},
        {"C:\\Users", "AppData\\Roaming", "C:\\Users\\AppData\\Roaming"},
        {"", "extensions", "extensions"},
        {"C:\\Users", "", "C:\\Users"},
    };
    for (const Cas& c : cas) {
        UniChemin chemin(c.chemin);
        EXPECT_EQ(chemin.AjouteComposantChemin(c.composant), UniChaine(c.attendu))
            << c.chemin << " + " << c.composant;
        // operator+ must give the same result as AjouteComposantChemin.
        EXPECT_EQ(UniChemin(c.chemin) + UniChaine(c.composant), UniChaine(c.attendu));
    }
}

TEST(UniChemin, Decoupage) {
    struct Cas {
        const char* chemin;
        const char* dernier;
        const char* parent;
        const char* extension;
        const char* sansExtension;
    };
    // A trailing backslash is skipped when taking the last component, yet kept in the path without
    // extension. The parent of "C:\\a" keeps the root backslash. A dot in a folder name is not an
    // extension, and a bare file name has an empty parent.
    const Cas cas[] = {
        {"C:\\Profils\\abc.default\\extensions\\connecteur@brevalto.com.xpi", "connecteur@brevalto.com.xpi",
         "C:\\Profils\\abc.default\\extensions", "xpi",
         "C:\\Profils\\abc.default\\extensions\\connecteur@brevalto.com"},
        {"C:\\Program Files\\Mozilla Thunderbird\\", "Mozilla Thunderbird", "C:\\Program Files", "",
         "C:\\Program Files\\Mozilla Thunderbird\\"},
        {"C:\\a", "a", "C:\\", "", "C:\\a"},
        {"C:\\v1.2\\fichier", "fichier", "C:\\v1.2", "", "C:\\v1.2\\fichier"},
        {"seul.txt", "seul.txt", "", "txt", "seul"},
    };
    for (const Cas& c : cas) {
        const UniChemin chemin(c.chemin);
        EXPECT_EQ(chemin.DonneDernierComposantChemin(), UniChaine(c.dernier)) << c.chemin;
        EXPECT_EQ(chemin.DonneChaineEnEnlevantDernierComposantChemin(), UniChaine(c.parent)) << c.chemin;
        EXPECT_EQ(chemin.DonneExtension(), UniChaine(c.extension)) << c.chemin;
        EXPECT_EQ(chemin.DonneChaineEnEnlevantExtension(), UniChaine(c.sansExtension)) << c.chemin;
    }
    EXPECT_EQ(UniChemin("C:\\dossier").DonneQString(), QStringLiteral("C:\\dossier"));
}

} // namespace
