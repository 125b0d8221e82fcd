/*
 * Checks that a CStringW formatted with UniChaine arguments converts back to the same text, and
 * that a leading U+FEFF unit is kept as a character.
 */
#include "UniChaine.h"

#include <gtest/gtest.h>

namespace {

TEST(UniChaine, DepuisUneCStringWFormatee) {
    CStringW ligne;
    ligne.Format(u"clé=%s\tnom=%s\ttype=dword\tvaleur=%d", UniChaine("Software\\Clé"), UniChaine("Mot"), -1);
    EXPECT_EQ(UniChaine(ligne), UniChaine("clé=Software\\Clé\tnom=Mot\ttype=dword\tvaleur=-1"));
    EXPECT_EQ(UniChaine(CStringW(u"\xFEFF"
                                 u"a"))
                  .Longueur(),
              2)
        << "every unit is kept";
}

} // namespace
