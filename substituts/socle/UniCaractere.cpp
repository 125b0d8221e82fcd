/*
 * Character tests on one UTF-16 unit: by Unicode category through QChar, or by ASCII ranges only.
 */
#include "UniCaractere.h"

bool UniCaractere::EstAlphaNumerique(UniCaractere c) {
    return QChar(c.unite).isLetterOrNumber();
}

bool UniCaractere::EstLettreSansAccentOuChiffre(UniCaractere c) {
    const char16_t u = c.unite;
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}
