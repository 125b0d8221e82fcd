/*
 * Tests UniChaine and its helpers. They cover construction from each string form and encoding,
 * search with a start offset and case options, replacement by pattern, range or character,
 * substrings and clamping at the end, printf-like formatting that throws on bad arguments, number
 * conversion, tokenising and character categories.
 */
#include "UniChaine.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(UniChaine, ConstructionDepuisChaqueForme) {
    const UniChaine reference("Étape inachevée");
    // The literal is split because "\xe9" followed directly by "e" would be read as a single
    // longer hex escape. The bytes give the same text in the system encoding.
    EXPECT_EQ(UniChaine(std::string("\xc9tape inachev\xe9"
                                    "e"),
                        UniChaine::Systeme),
              reference);
    EXPECT_EQ(UniChaine(L"Étape inachevée"), reference);
    EXPECT_EQ(UniChaine(u"Étape inachevée"), reference);
    EXPECT_EQ(UniChaine(QStringLiteral("Étape inachevée")), reference);
    // Longueur counts characters: 15 here, while the UTF-8 literal takes 17 bytes.
    EXPECT_EQ(reference.Longueur(), 15);
    EXPECT_EQ(reference.PreteCString(), "Étape inachevée");
    EXPECT_EQ(reference.PreteCString(UniChaine::Systeme), "\xc9tape inachev\xe9"
                                                          "e");
    EXPECT_TRUE(kUniChaineNulle.EstVide());
    std::ostringstream flux;
    flux << reference;
    EXPECT_EQ(flux.str(), "Étape inachevée");
}

TEST(UniChaine, Contient) {
    struct Cas {
        const char* texte;
        const char* quoi;
        long debut;
        unsigned options;
        long position;
    };
    // A start at the length (3), past it (99) or below zero finds nothing. MalgrayCasse also folds
    // accented capitals, so ÉTAPE matches étape.
    const Cas cas[] = {
        {"image.PNG", ".png", 0, UniChaine::MalgrayAucun, -1},
        {"image.PNG", ".png", 0, UniChaine::MalgrayCasse, 5},
        {"a.png b.png", ".png", 2, UniChaine::MalgrayAucun, 7},
        {"a.png b.png", ".png", 8, UniChaine::MalgrayAucun, -1},
        {"composeToolbar2", "TOOLBAR", 0, UniChaine::MalgrayCasse, 7},
        {"abc", "c", 3, UniChaine::MalgrayAucun, -1},
        {"abc", "a", 99, UniChaine::MalgrayAucun, -1},
        {"abc", "a", -1, UniChaine::MalgrayAucun, -1},
        {"ÉTAPE", "étape", 0, UniChaine::MalgrayCasse, 0},
    };
    for (const Cas& c : cas) {
        // Preset to 42 to show that the position is always written, with -1 on a miss.
        long position = 42;
        EXPECT_EQ(UniChaine(c.texte).Contient(c.quoi, position, c.debut, c.options), c.position >= 0)
            << c.texte << " / " << c.quoi;
        EXPECT_EQ(position, c.position) << c.texte << " / " << c.quoi;
    }
    long position = 0;
    EXPECT_TRUE(UniChaine("x(y").Contient(UniCaractere('('), position));
    EXPECT_EQ(position, 1);
}

TEST(UniChaine, Remplace) {
    UniChaine texte("{1} et {1}, pas {2}");
    EXPECT_EQ(texte.Remplace("{1}", "Thunderbird"), 2);
    EXPECT_EQ(texte, UniChaine("Thunderbird et Thunderbird, pas {2}"));
    EXPECT_EQ(texte.Remplace("absent", "x"), 0);
    // An empty pattern replaces nothing and returns 0.
    EXPECT_EQ(texte.Remplace("", "x"), 0);

    UniChaine plage("0123456789");
    // Start 2 and count 3 replace "234" with "ab".
    plage.Remplace(2, 3, "ab");
    EXPECT_EQ(plage, UniChaine("01ab56789"));
    // A count past the end stops at the end: from index 7 of "01ab56789", the text "89" becomes
    // "!".
    plage.Remplace(7, 100, "!");
    EXPECT_EQ(plage, UniChaine("01ab567!"));

    UniChaine caracteres("a.b.c");
    EXPECT_EQ(caracteres.Remplace(UniCaractere('.'), UniCaractere('_')), 2);
    EXPECT_EQ(caracteres, UniChaine("a_b_c"));
}

TEST(UniChaine, SousChaineEtFin) {
    const UniChaine texte("# Titre");
    EXPECT_EQ(texte.SousChaine(2, 5), UniChaine("Titre"));
    EXPECT_EQ(texte.SousChaine(2), UniChaine("Titre"));
    // A negative length reads to the end, like the call with no length.
    EXPECT_EQ(texte.SousChaine(2, -3), UniChaine("Titre"));
    EXPECT_EQ(texte.SousChaine(5, 100), UniChaine("re"));
    EXPECT_TRUE(texte.SousChaine(50, 2).EstVide());
    EXPECT_TRUE(texte.TerminePar("TRE", UniChaine::MalgrayCasse));
    EXPECT_FALSE(texte.TerminePar("TRE"));
    UniChaine coupe("C:\\dossier\\");
    coupe.EnleveFin(1);
    EXPECT_EQ(coupe, UniChaine("C:\\dossier"));
    coupe.EnleveFin(100);
    EXPECT_TRUE(coupe.EstVide());
    EXPECT_EQ(texte[0], UniCaractere('#'));
    // Indexing past the end gives an empty UniCaractere.
    EXPECT_EQ(texte[100], UniCaractere());
}

TEST(UniChaine, Format) {
    EXPECT_EQ(UniChaine::Formate("\tL’emplacement du logiciel : %s", UniChaine("C:\\Program Files")),
              UniChaine("\tL’emplacement du logiciel : C:\\Program Files"));
    EXPECT_EQ(UniChaine::Formate("{%d}", 2), UniChaine("{2}"));
    EXPECT_EQ(UniChaine::Formate("%s=%d%%", "taux", -5), UniChaine("taux=-5%"));
    // %I64d takes a 64-bit value, here one beyond the 32-bit range.
    EXPECT_EQ(UniChaine::Formate("%I64d", -9000000000LL), UniChaine("-9000000000"));
    EXPECT_EQ(UniChaine::Formate("%x ", 255), UniChaine("ff "));
    EXPECT_EQ(UniChaine::Formate("%03d|%-3s|", 7, "a"), UniChaine("007|a  |"));
    // An argument of the wrong type, too few arguments, too many, or a lone % at the end all throw
    // invalid_argument.
    EXPECT_THROW(UniChaine::Formate("%d", UniChaine("texte")), std::invalid_argument);
    EXPECT_THROW(UniChaine::Formate("%s %s", "un"), std::invalid_argument);
    EXPECT_THROW(UniChaine::Formate("%s", "un", "deux"), std::invalid_argument);
    EXPECT_THROW(UniChaine::Formate("fin %", 1), std::invalid_argument);
}

TEST(UniChaine, DepuisNombreEtCasse) {
    EXPECT_EQ(UniChaine::DepuisNombre(91), UniChaine("91"));
    EXPECT_EQ(UniChaine::DepuisNombre(-1), UniChaine("-1"));
    // Base 16 gives lower-case digits.
    EXPECT_EQ(UniChaine::DepuisNombre(255, 16), UniChaine("ff"));
    UniChaine titre("Utiliser LE Connecteur");
    EXPECT_EQ(titre.Minusculise(), UniChaine("utiliser le connecteur"));
    EXPECT_TRUE(UniChaine("ABC").Egal("abc", UniChaine::MalgrayCasse));
    EXPECT_FALSE(UniChaine("ABC").Egal("abc"));
}

TEST(UniChaine, Jetonise) {
    struct Cas {
        const char* texte;
        bool garderVides;
        bool enleverEspaces;
        std::vector<const char*> morceaux;
    };
    // "a..b." gives four pieces, including the empty one between the dots and the trailing one. An
    // empty text gives one empty piece when empties are kept, and none otherwise.
    const Cas cas[] = {
        {"Thunderbird.Multiversions.x86", true, false, {"Thunderbird", "Multiversions", "x86"}},
        {"Postbox.7", true, false, {"Postbox", "7"}},
        {"a..b.", true, false, {"a", "", "b", ""}},
        {"a..b.", false, false, {"a", "b"}},
        {" a . b ", true, true, {"a", "b"}},
        {"", true, false, {""}},
        {"", false, false, {}},
    };
    for (const Cas& c : cas) {
        const UniChaineJetonise jetons(c.texte, '.', c.garderVides, c.enleverEspaces);
        ASSERT_EQ(jetons.Nombre(), static_cast<long>(c.morceaux.size())) << c.texte;
        for (size_t i = 0; i < c.morceaux.size(); ++i)
            EXPECT_EQ(jetons[i], UniChaine(c.morceaux[i])) << c.texte;
    }
}

TEST(UniCaractere, Categories) {
    struct Cas {
        char16_t c;
        bool alphanumerique;
        bool sansAccent;
    };
    // Accented and Cyrillic letters count as alphanumeric but not as unaccented letters or digits.
    const Cas cas[] = {{u'a', true, true},  {u'Z', true, true},   {u'7', true, true},   {u'é', true, false},
                       {u'ж', true, false}, {u' ', false, false}, {u'.', false, false}, {u'#', false, false}};
    for (const Cas& c : cas) {
        EXPECT_EQ(UniCaractere::EstAlphaNumerique(c.c), c.alphanumerique) << static_cast<int>(c.c);
        EXPECT_EQ(UniCaractere::EstLettreSansAccentOuChiffre(c.c), c.sansAccent) << static_cast<int>(c.c);
    }
}

} // namespace
