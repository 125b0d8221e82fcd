#pragma once
// UTF-16 texts as Windows stores them. Every unit is kept as it is, a lone
// surrogate or a leading byte-order mark included, so that names and values
// go back out exactly as they came in.

#include "TypesWin32.h"

#include <QByteArray>
#include <QString>

namespace Utf16 {

QString DepuisUnites(const WCHAR* unites, int nombre);
// A zero-terminated text; null gives an empty text.
QString DepuisTexteWin32(LPCWSTR texte);
// Little-endian units; an odd last byte is left out.
QString DepuisOctets(const QByteArray& octets);
// Little-endian units, without terminating zero.
QByteArray VersOctets(const QString& texte);
// Copies the units and a terminating zero; `tampon` holds texte.size() + 1 units.
void CopieTexteWin32(const QString& texte, LPWSTR tampon);

} // namespace Utf16
