#pragma once
// The lines the registry scenarios print, written the same way by the Linux and
// the Windows builds so that their transcripts compare line by line: texts in
// UTF-8 between quotes, bytes in hexadecimal.

#include "PlateformeScenarios.h"

#include <string>
#include <vector>

using Texte = std::basic_string<WCHAR>;
using Octets = std::vector<BYTE>;

namespace Transcription {

// A text between quotes: `\` and `"` escaped, control characters and lone
// surrogates as \uXXXX, everything else in UTF-8.
std::string Cite(const Texte& texte);
// A text given by pointer; null is written null.
std::string Cite(const WCHAR* texte);
// Bytes as "0a,ff,…"; nothing for none.
std::string Hexa(const BYTE* octets, DWORD taille);
std::string Hexa(const Octets& octets);
// A number in hexadecimal, as 0x20019.
std::string Hexa(DWORD nombre);
// The bytes of UTF-16 units, little-endian as both systems hold them.
Octets OctetsDe(const Texte& unites);
// One line on the standard output.
void Ecris(const std::string& ligne);

} // namespace Transcription
