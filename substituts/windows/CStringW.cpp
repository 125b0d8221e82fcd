/*
 * Converts between the UTF-16 buffer and QString, and builds Format's text: each argument becomes
 * an ArgumentFormat, FormatImprime fills the pattern, and the result replaces the buffer.
 */
#include "CStringW.h"

#include "Utf16.h"

// A null pointer gives an empty string instead of being read.
CStringW::CStringW(const WCHAR* texte_) : texte(texte_ != nullptr ? texte_ : u"") {}

CStringW::CStringW(const QString& texte_) : texte(texte_.toStdU16String()) {}

QString CStringW::DonneQString() const {
    return Utf16::DepuisUnites(texte.data(), GetLength());
}

void CStringW::Applique(const WCHAR* modele, const std::vector<ArgumentFormat>& arguments) {
    texte = FormatImprime(Utf16::DepuisTexteWin32(modele), arguments).toStdU16String();
}

ArgumentFormat CStringW::ArgumentPour(const WCHAR* texte_) {
    return ArgumentFormat(texte_ == nullptr ? QStringLiteral("(null)") : Utf16::DepuisTexteWin32(texte_));
}

ArgumentFormat CStringW::ArgumentPour(const std::u16string& texte_) {
    return ArgumentFormat(Utf16::DepuisUnites(texte_.data(), static_cast<int>(texte_.size())));
}
