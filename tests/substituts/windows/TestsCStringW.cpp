/*
 * Exercises CStringW::Format with the printf directives that registry lines use, and checks that a
 * format whose arguments do not match its directives throws std::invalid_argument and leaves the
 * string as it was. Each result is read back three ways, through GetString, GetLength and the
 * WCHAR pointer conversion, and all three must agree.
 */
#include "CStringW.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(CStringW, FormatDesLignesDuRegistre) {
    const WCHAR* cle = u"Software\\Clé";
    struct Cas {
        CStringW obtenu;
        const char16_t* attendu;
    };
    CStringW texte, entier, quad, hexa, vide;
    texte.Format(u"clé=%s\tnom=%s\ttype=string\tvaleur=%s", cle, CStringW(u"Nom"), std::u16string(u"été"));
    // Width 5 right-aligns 42 behind three spaces, -3 pads 7 on the right to three characters, and
    // 03 pads 5 with zeros, giving "-1|   42|7  |005".
    entier.Format(u"%d|%5d|%-3d|%03d", -1, 42, 7, 5);
    // %I64d reads the all-ones QWORD as a signed 64-bit value, so it prints -1.
    quad.Format(u"%I64d %I64d", static_cast<long long>(-9000000000LL), static_cast<QWORD>(~0ULL));
    hexa.Format(u"%x %x %x %X", 0, 10, 255, 0xABCDu);
    // A null WCHAR pointer prints "(null)", while an empty QString prints nothing at all.
    vide.Format(u"%s|%s", static_cast<const WCHAR*>(nullptr), QString());
    const Cas cas[] = {
        {texte, u"clé=Software\\Clé\tnom=Nom\ttype=string\tvaleur=été"},
        {entier, u"-1|   42|7  |005"},
        {quad, u"-9000000000 -1"},
        {hexa, u"0 a ff ABCD"},
        {vide, u"(null)|"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(std::u16string(c.obtenu.GetString()), c.attendu);
        EXPECT_EQ(c.obtenu.GetLength(), static_cast<int>(std::u16string(c.attendu).size()));
        EXPECT_EQ(static_cast<const WCHAR*>(c.obtenu), c.obtenu.GetString());
    }
}

TEST(CStringW, UnFormatQuiNeVaPasAvecSesArgumentsEstRefuse) {
    CStringW texte(u"avant");
    EXPECT_THROW(texte.Format(u"%d", u"texte"), std::invalid_argument);
    EXPECT_THROW(texte.Format(u"%s", 3), std::invalid_argument);
    EXPECT_THROW(texte.Format(u"%s %s", u"un"), std::invalid_argument);
    EXPECT_EQ(std::u16string(texte.GetString()), u"avant");
    EXPECT_TRUE(CStringW().IsEmpty());
    EXPECT_EQ(CStringW(static_cast<const WCHAR*>(nullptr)).GetLength(), 0);
}

} // namespace
