/*
 * Converts between QString and the three forms Windows gives UTF-16 in: zero-terminated wide
 * texts, counted units and little-endian byte pairs. Each path copies one 16-bit unit at a time
 * without checking it. DepuisTexteWin32 counts up to the zero and then hands off to DepuisUnites,
 * and VersOctets writes back exactly the bytes DepuisOctets reads.
 */
#include "Utf16.h"

namespace Utf16 {

QString DepuisUnites(const WCHAR* unites, int nombre) {
    QString texte(nombre, Qt::Uninitialized);
    for (int i = 0; i < nombre; ++i)
        texte[i] = QChar(unites[i]);
    return texte;
}

QString DepuisTexteWin32(LPCWSTR texte) {
    if (texte == nullptr)
        return {};
    int nombre = 0;
    while (texte[nombre] != 0)
        ++nombre;
    return DepuisUnites(texte, nombre);
}

// Through raw pointers: an indexed write checks for sharing at every unit, a
// cost that a 6 MB hive feels.
QString DepuisOctets(const QByteArray& octets) {
    // Integer halving drops an odd last byte: 5 bytes give 2 units.
    QString texte(octets.size() / 2, Qt::Uninitialized);
    const auto* entree = reinterpret_cast<const unsigned char*>(octets.constData());
    QChar* sortie = texte.data();
    for (int i = 0; i < texte.size(); ++i)
        sortie[i] = QChar(static_cast<char16_t>(entree[2 * i] | (entree[2 * i + 1] << 8)));
    return texte;
}

QByteArray VersOctets(const QString& texte) {
    QByteArray octets(texte.size() * 2, Qt::Uninitialized);
    const QChar* entree = texte.constData();
    char* sortie = octets.data();
    for (int i = 0; i < texte.size(); ++i) {
        const char16_t unite = entree[i].unicode();
        sortie[2 * i] = static_cast<char>(unite & 0xFF);
        sortie[2 * i + 1] = static_cast<char>(unite >> 8);
    }
    return octets;
}

void CopieTexteWin32(const QString& texte, LPWSTR tampon) {
    for (int i = 0; i < texte.size(); ++i)
        tampon[i] = texte[i].unicode();
    tampon[texte.size()] = 0;
}

} // namespace Utf16
