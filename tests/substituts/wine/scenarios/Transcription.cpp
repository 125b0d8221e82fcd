#include "Transcription.h"

#include <cstdio>

namespace Transcription {

namespace {

bool EstSurrogatHaut(unsigned unite) {
    return unite >= 0xD800 && unite < 0xDC00;
}

bool EstSurrogatBas(unsigned unite) {
    return unite >= 0xDC00 && unite < 0xE000;
}

// Standard UTF-8 in 1 to 4 bytes chosen by range; U+00E9 gives 0xC0|3 = C3, then 0x80|0x29 = A9.
void AjouteUtf8(std::string& sortie, unsigned point) {
    if (point < 0x80) {
        sortie += static_cast<char>(point);
    } else if (point < 0x800) {
        sortie += static_cast<char>(0xC0 | (point >> 6));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        sortie += static_cast<char>(0xE0 | (point >> 12));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        sortie += static_cast<char>(0xF0 | (point >> 18));
        sortie += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    }
}

void AjouteEchappe(std::string& sortie, unsigned unite) {
    char tampon[8];
    std::snprintf(tampon, sizeof tampon, "\\u%04x", unite);
    sortie += tampon;
}

} // namespace

std::string Cite(const Texte& texte) {
    std::string sortie = "\"";
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // Masking to 16 bits keeps the unit value the same whatever the width and sign of WCHAR.
        const unsigned unite = static_cast<unsigned>(texte[i]) & 0xFFFF;
        // Past the end the next unit counts as 0, which is never a low surrogate, so a final high
        // surrogate is escaped.
        const unsigned suivante = i + 1 < texte.size() ? static_cast<unsigned>(texte[i + 1]) & 0xFFFF : 0;
        if (unite == '\\' || unite == '"') {
            sortie += '\\';
            sortie += static_cast<char>(unite);
        } else if (unite < 0x20 || unite == 0x7F || EstSurrogatBas(unite) ||
                   (EstSurrogatHaut(unite) && !EstSurrogatBas(suivante))) {
            AjouteEchappe(sortie, unite);
        } else if (EstSurrogatHaut(unite)) {
            // For the pair D83D DE00: 0x3D<<10 = 0xF400, plus 0x10000 plus 0x200 gives U+1F600;
            // the ++i then skips the low unit.
            AjouteUtf8(sortie, 0x10000 + ((unite - 0xD800) << 10) + (suivante - 0xDC00));
            ++i;
        } else {
            AjouteUtf8(sortie, unite);
        }
    }
    return sortie + "\"";
}

std::string Cite(const WCHAR* texte) {
    return texte == nullptr ? std::string("null") : Cite(Texte(texte));
}

std::string Hexa(const BYTE* octets, DWORD taille) {
    std::string sortie;
    for (DWORD i = 0; i < taille; ++i) {
        char tampon[4];
        std::snprintf(tampon, sizeof tampon, "%02x", static_cast<unsigned>(octets[i]));
        sortie += (i > 0 ? "," : "") + std::string(tampon);
    }
    return sortie;
}

std::string Hexa(const Octets& octets) {
    return Hexa(octets.data(), static_cast<DWORD>(octets.size()));
}

std::string Hexa(DWORD nombre) {
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "0x%lx", static_cast<unsigned long>(nombre));
    return tampon;
}

Octets OctetsDe(const Texte& unites) {
    const auto debut = reinterpret_cast<const BYTE*>(unites.data());
    return Octets(debut, debut + unites.size() * sizeof(WCHAR));
}

void Ecris(const std::string& ligne) {
    std::fputs(ligne.c_str(), stdout);
    std::fputc('\n', stdout);
}

} // namespace Transcription
