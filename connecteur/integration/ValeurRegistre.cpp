/*
 * Turns one registry value into a tab-separated diagnostic line of key path, name, type and value:
 * the value's bytes are read, then formatted according to its registry type. AjouteValeurRegistre
 * drives the helpers. A type that is not handled, or a string list that fails its check, gives no
 * line, and the walk goes on.
 */
#include "ValeurRegistre.h"

#include "CStringW.h"
#include "DiagnosticDeBase.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

using Octets = std::vector<BYTE>;

// The buffer takes the size of the key's longest value data, so one read fits any of its values.
// It is then cut to the bytes actually returned, which can be zero.
std::optional<Octets> LisValeur(HKEY cle, const UniChaine& nom) {
    DWORD tailleMax = 0;
    if (RegQueryInfoKeyW(cle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &tailleMax, nullptr, nullptr) != ERROR_SUCCESS)
        return std::nullopt;
    Octets donnees(tailleMax);
    DWORD taille = tailleMax;
    const std::u16string nomLarge = nom.DonneUtf16();
    if (RegQueryValueExW(cle, nomLarge.c_str(), nullptr, nullptr, donnees.data(), &taille) != ERROR_SUCCESS)
        return std::nullopt;
    donnees.resize(taille);
    return donnees;
}

// An odd last byte is dropped: 5 bytes give 2 UTF-16 units.
std::u16string Unites(const Octets& donnees) {
    std::u16string unites(donnees.size() / 2, u'\0');
    std::memcpy(unites.data(), donnees.data(), unites.size() * 2);
    return unites;
}

// The stored text, up to its terminating zero or to the end of the data.
UniChaine Texte(const Octets& donnees) {
    const std::u16string unites = Unites(donnees);
    return UniChaine(unites.substr(0, unites.find(u'\0')));
}

// When the data is shorter than the integer, the bytes not copied stay zero; empty data gives 0.
template <typename Entier> Entier Nombre(const Octets& donnees) {
    Entier n = 0;
    std::memcpy(&n, donnees.data(), std::min(sizeof n, donnees.size()));
    return n;
}

// Each byte is written as lowercase hex without padding, followed by a space: the bytes 0x0A and
// 0xFF give "a ff ".
UniChaine Binaire(const Octets& donnees) {
    CStringW texte;
    UniChaine resultat;
    for (BYTE octet : donnees) {
        texte.Format(u"%x ", octet);
        resultat += UniChaine(texte);
    }
    return resultat;
}

// The strings as stored, joined by ", "; nothing unless the data ends with two
// zero characters.
std::optional<UniChaine> Chaines(const Octets& donnees) {
    const std::u16string unites = Unites(donnees);
    if (donnees.size() % 2 != 0 || unites.size() < 2 || unites[unites.size() - 1] != u'\0' ||
        unites[unites.size() - 2] != u'\0')
        return std::nullopt;
    UniChaine resultat;
    // The list ends at the first empty string.
    for (std::size_t debut = 0, fin; (fin = unites.find(u'\0', debut)) != debut; debut = fin + 1) {
        if (debut != 0)
            resultat += ", ";
        resultat += UniChaine(unites.substr(debut, fin - debut));
    }
    return resultat;
}

std::optional<CStringW> Ligne(const UniChaine& chemin, const UniChaine& nom, DWORD type,
                              const Octets& donnees) {
    CStringW ligne;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        ligne.Format(u"clé=%s\tnom=%s\ttype=string\tvaleur=%s", chemin, nom, Texte(donnees));
        return ligne;
    case REG_DWORD:
        ligne.Format(u"clé=%s\tnom=%s\ttype=dword\tvaleur=%d", chemin, nom, Nombre<std::int32_t>(donnees));
        return ligne;
    case REG_QWORD:
        ligne.Format(u"clé=%s\tnom=%s\ttype=qword\tvaleur=%I64d", chemin, nom, Nombre<std::int64_t>(donnees));
        return ligne;
    case REG_BINARY:
        ligne.Format(u"clé=%s\tnom=%s\ttype=binary\tvaleur=%s", chemin, nom, Binaire(donnees));
        return ligne;
    case REG_MULTI_SZ:
        if (const std::optional<UniChaine> chaines = Chaines(donnees)) {
            ligne.Format(u"clé=%s\tnom=%s\ttype=multi_string\tvaleur=%s", chemin, nom, *chaines);
            return ligne;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

bool AjouteValeurRegistre(HKEY cle, const UniChaine& cheminCle, const UniChaine& nomValeur, DWORD type,
                          void* contexte) {
    // The line is added with the diagnostic's own category bits, so it is kept whenever the
    // diagnostic wants any category.
    auto* diagnostic = static_cast<DiagnosticDeBase*>(contexte);
    if (diagnostic == nullptr)
        return false;
    // A value that cannot be read gives no line; the walk goes on.
    const std::optional<Octets> donnees = LisValeur(cle, nomValeur);
    if (!donnees)
        return true;
    if (const std::optional<CStringW> ligne = Ligne(cheminCle, nomValeur, type, *donnees))
        diagnostic->AjouteLigne(LigneDiagnostic{UniChaine(*ligne), UniChaine(), 0}, diagnostic->categories);
    return true;
}
