/*
 * Compares version texts by splitting each on the separator into digit strings stripped of leading
 * zeros, then comparing these number by number as texts, so that no length of number can overflow.
 * Ordre is the one comparison; the public tests only read its sign, and a side that is no version
 * makes each of them false.
 */
#include "RoutinesGestionVersions.h"

#include <optional>
#include <vector>

namespace RoutinesGestionVersions {

namespace {

bool EstChiffre(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The leading digits of a component without their leading zeros, so that numbers
// of any length compare as texts; nothing when the component begins with no digit.
std::optional<QString> Nombre(const QString& composant) {
    int chiffres = 0;
    while (chiffres < composant.size() && EstChiffre(composant[chiffres]))
        ++chiffres;
    if (chiffres == 0)
        return std::nullopt;
    // At least one digit is kept: "0010b" gives "10" and "000" gives "0".
    int zeros = 0;
    while (zeros < chiffres - 1 && composant[zeros] == QLatin1Char('0'))
        ++zeros;
    return composant.mid(zeros, chiffres - zeros);
}

std::optional<std::vector<QString>> Nombres(const UniChaine& version, UniCaractere separateur) {
    const QString texte = version.DonneQString().trimmed();
    if (texte.isEmpty())
        return std::nullopt;
    std::vector<QString> nombres;
    // A component with no leading digit, such as an empty one between two separators, makes the
    // whole text no version.
    for (const UniChaine& composant : UniChaineJetonise(texte, separateur)) {
        const std::optional<QString> nombre = Nombre(composant.DonneQString());
        if (!nombre)
            return std::nullopt;
        nombres.push_back(*nombre);
    }
    return nombres;
}

int CompareNombres(const QString& x, const QString& y) {
    // With leading zeros gone a longer number is the larger one: "10" beats "9" although "9" sorts
    // after "1" as text.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    const int ordre = x.compare(y);
    return ordre < 0 ? -1 : (ordre > 0 ? 1 : 0);
}

// How b stands to a: -1 older, 0 equal, 1 more recent; nothing when either is no version.
std::optional<int> Ordre(const UniChaine& a, const UniChaine& b, UniCaractere separateur) {
    const auto nombresA = Nombres(a, separateur);
    const auto nombresB = Nombres(b, separateur);
    if (!nombresA || !nombresB)
        return std::nullopt;
    const QString zero = QStringLiteral("0");
    const size_t longueur = std::max(nombresA->size(), nombresB->size());
    for (size_t i = 0; i < longueur; ++i) {
        // The shorter list is padded with "0", so "91" and "91.0.0" compare equal.
        const QString& x = i < nombresA->size() ? (*nombresA)[i] : zero;
        const QString& y = i < nombresB->size() ? (*nombresB)[i] : zero;
        // y comes first so the result tells how b stands to a: for a "91.2" and b "91.13", "13" is
        // longer than "2" and 1 is returned.
        const int ordre = CompareNombres(y, x);
        if (ordre != 0)
            return ordre;
    }
    return 0;
}

bool EstAuMoinsAussiRecente(const UniChaine& a, const UniChaine& b, UniCaractere separateur) {
    const std::optional<int> ordre = Ordre(a, b, separateur);
    return ordre && *ordre >= 0;
}

const UniCaractere kPoint('.');

} // namespace

UniChaine DonneVersionCh(unsigned majeur, unsigned mineur) {
    return UniChaine::DepuisNombre(majeur) + "." + UniChaine::DepuisNombre(mineur);
}

bool EstVersionPlusRecent(const UniChaine& a, const UniChaine& b) {
    const std::optional<int> ordre = Ordre(a, b, kPoint);
    return ordre && *ordre > 0;
}

bool EstVersionPlusRecentOuEgale(const UniChaine& a, const UniChaine& b) {
    return EstAuMoinsAussiRecente(a, b, kPoint);
}

bool DonneSiVersionConnecteurEstAJour(const UniChaine& versionConnecteur, const UniChaine& versionInstallee,
                                      UniCaractere separateur) {
    // The connector's version is a and the installed one b, so an installed version that is no
    // version gives false.
    return EstAuMoinsAussiRecente(versionConnecteur, versionInstallee, separateur);
}

} // namespace RoutinesGestionVersions
