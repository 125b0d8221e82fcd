#pragma once
// The toolkit's Unicode string: the type of every text that crosses the module boundary.
// Held as UTF-16; lengths and positions count UTF-16 units.

#include "CStringW.h"
#include "FormatImprime.h"
#include "UniCaractere.h"

#include <QString>
#include <iosfwd>
#include <string>
#include <vector>

class UniChaine {
public:
    // Narrow text encodings: 3 is UTF-8 (the module's literals), 0 the system's
    // narrow form (Windows-1252, as on a Western Windows).
    enum Codage { Systeme = 0, UTF8 = 3 };
    // Comparison option of Contient, Egal and TerminePar: 4 ignores case.
    enum Malgray { MalgrayAucun = 0, MalgrayCasse = 4 };

    UniChaine() = default;
    UniChaine(const char* texte, Codage codage = UTF8);
    UniChaine(const std::string& texte, Codage codage = UTF8);
    UniChaine(const wchar_t* texte);
    UniChaine(const char16_t* texte);
    UniChaine(const char16_t* texte, size_t unites);
    UniChaine(const std::u16string& texte);
    UniChaine(const QString& texte) : q(texte) {}
    UniChaine(const CStringW& texte) : q(texte.DonneQString()) {}
    UniChaine(UniCaractere c);

    bool operator==(const UniChaine& autre) const { return q == autre.q; }
    bool operator!=(const UniChaine& autre) const { return q != autre.q; }
    bool operator<(const UniChaine& autre) const { return q < autre.q; }
    bool Egal(const UniChaine& autre, unsigned options = MalgrayAucun) const;

    UniChaine operator+(const UniChaine& autre) const { return UniChaine(q + autre.q); }
    UniChaine& operator+=(const UniChaine& autre);
    friend UniChaine operator+(const char* gauche, const UniChaine& droite);

    void Mets(const UniChaine& autre) { q = autre.q; }
    void Vide() { q.clear(); }
    bool EstVide() const { return q.isEmpty(); }
    long Longueur() const { return q.size(); }

    // Out-of-range indexes read as the character 0; MetsCarAIndex ignores them.
    UniCaractere operator[](long index) const;
    void MetsCarAIndex(long index, UniCaractere c);

    // `nombre` < 0, or reaching past the end, takes everything up to the end.
    UniChaine SousChaine(long debut, long nombre = -1) const;

    // Finds `quoi` at or after `debut`; `position` receives where, or -1.
    bool Contient(const UniChaine& quoi, long& position, long debut = 0,
                  unsigned options = MalgrayAucun) const;
    bool Contient(const UniChaine& quoi, unsigned options = MalgrayAucun) const;
    bool Contient(UniCaractere c, long& position, long debut = 0, unsigned options = MalgrayAucun) const;

    // Every occurrence; answers how many were replaced.
    long Remplace(const UniChaine& ancien, const UniChaine& nouveau);
    // The range [debut, debut + nombre) clipped to the text.
    void Remplace(long debut, long nombre, const UniChaine& nouveau);
    long Remplace(UniCaractere ancien, UniCaractere nouveau);

    bool TerminePar(const UniChaine& fin, unsigned options = MalgrayAucun) const;
    void EnleveFin(long nombre);
    UniChaine& Minusculise();
    UniChaine& Majusculise();

    // printf-style: "%s" takes a UniChaine (or any text), "%d" an integer.
    template <typename... Arguments>
    UniChaine& Format(const UniChaine& modele, const Arguments&... arguments) {
        q = FormatImprime(modele.q, {ArgumentPour(arguments)...});
        return *this;
    }
    template <typename... Arguments>
    static UniChaine Formate(const UniChaine& modele, const Arguments&... arguments) {
        UniChaine resultat;
        return resultat.Format(modele, arguments...);
    }

    static UniChaine DepuisNombre(long long nombre, int base = 10);

    // Narrow text in the given encoding.
    std::string PreteCString(Codage codage = UTF8) const;
    std::u16string DonneUtf16() const { return q.toStdU16String(); }
    std::wstring DonneWString() const { return q.toStdWString(); }
    const QString& DonneQString() const { return q; }

private:
    static ArgumentFormat ArgumentPour(const UniChaine& texte) { return ArgumentFormat(texte.q); }
    static ArgumentFormat ArgumentPour(const char* texte) { return ArgumentFormat(QString::fromUtf8(texte)); }
    static ArgumentFormat ArgumentPour(const std::string& texte) {
        return ArgumentFormat(QString::fromStdString(texte));
    }
    static ArgumentFormat ArgumentPour(const QString& texte) { return ArgumentFormat(texte); }
    template <typename Entier, typename = std::enable_if_t<std::is_integral_v<Entier>>>
    static ArgumentFormat ArgumentPour(Entier n) {
        return ArgumentFormat(n);
    }

    QString q;
};

extern const UniChaine kUniChaineNulle;

// Written as UTF-8.
std::ostream& operator<<(std::ostream& flux, const UniChaine& texte);

// A text split at every separator.
class UniChaineJetonise : public std::vector<UniChaine> {
public:
    // `garderVides`: keep the empty pieces between two separators;
    // `enleverEspaces`: trim white space around each piece.
    UniChaineJetonise(const UniChaine& texte, UniCaractere separateur, bool garderVides = true,
                      bool enleverEspaces = false);
    long Nombre() const { return static_cast<long>(size()); }
};
