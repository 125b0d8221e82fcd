#pragma once
// The wide string of the Windows class library that the module formats its
// registry dump lines with: UTF-16 text, printf-style Format.

#include "FormatImprime.h"
#include "TypesWin32.h"

#include <QString>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CStringW {
public:
    CStringW() = default;
    CStringW(const WCHAR* texte);
    explicit CStringW(const QString& texte);

    // "%s" takes a wide text (const WCHAR*, std::u16string, QString, or any text
    // that gives DonneQString(): CStringW, the toolkit's UniChaine),
    // "%d", "%x", "%I64d"... an integer, as FormatImprime.h describes. A format that
    // does not match its arguments throws std::invalid_argument.
    template <typename... Arguments> void Format(const WCHAR* modele, const Arguments&... arguments) {
        Applique(modele, {ArgumentPour(arguments)...});
    }

    const WCHAR* GetString() const { return texte.c_str(); }
    int GetLength() const { return static_cast<int>(texte.size()); }
    bool IsEmpty() const { return texte.empty(); }
    operator const WCHAR*() const { return GetString(); }

    bool operator==(const CStringW& autre) const { return texte == autre.texte; }
    QString DonneQString() const;

private:
    void Applique(const WCHAR* modele, const std::vector<ArgumentFormat>& arguments);

    // A null text reads "(null)", as the C library prints it.
    static ArgumentFormat ArgumentPour(const WCHAR* texte);
    static ArgumentFormat ArgumentPour(const std::u16string& texte);
    static ArgumentFormat ArgumentPour(const QString& texte) { return ArgumentFormat(texte); }
    template <typename Entier, typename = std::enable_if_t<std::is_integral_v<Entier>>>
    static ArgumentFormat ArgumentPour(Entier n) {
        return ArgumentFormat(n);
    }
    template <typename Texte, typename = decltype(std::declval<const Texte&>().DonneQString())>
    static ArgumentFormat ArgumentPour(const Texte& texte) {
        return ArgumentFormat(texte.DonneQString());
    }

    std::u16string texte;
};
