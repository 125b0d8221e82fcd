/*
 * Scans the text once, counting open arrays and objects outside strings, and stops at the first
 * bracket that goes past the limit.
 */
#include "ImbricationJson.h"

namespace ImbricationJson {

bool EstRaisonnable(const char* texte, std::size_t taille, int profondeurMaximale) {
    int profondeur = 0;
    bool dansChaine = false;
    for (std::size_t i = 0; i < taille; ++i) {
        const char c = texte[i];
        if (dansChaine) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                dansChaine = false;
        } else if (c == '"') {
            dansChaine = true;
        } else if (c == '[' || c == '{') {
            if (++profondeur > profondeurMaximale)
                return false;
        } else if (c == ']' || c == '}') {
            --profondeur;
        }
    }
    return true;
}

} // namespace ImbricationJson
