#pragma once
// One UTF-16 unit of a UniChaine, with the character tests the module relies on.

#include <QChar>

class UniCaractere {
public:
    UniCaractere() = default;
    UniCaractere(char16_t c) : unite(c) {}
    UniCaractere(char c) : unite(static_cast<unsigned char>(c)) {}
    UniCaractere(QChar c) : unite(c.unicode()) {}

    char16_t Unite() const { return unite; }
    bool operator==(UniCaractere autre) const { return unite == autre.unite; }
    bool operator!=(UniCaractere autre) const { return unite != autre.unite; }

    // Letters and digits of any script.
    static bool EstAlphaNumerique(UniCaractere c);
    // a-z, A-Z and 0-9 only.
    static bool EstLettreSansAccentOuChiffre(UniCaractere c);

private:
    char16_t unite = 0;
};
