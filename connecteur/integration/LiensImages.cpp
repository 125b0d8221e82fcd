/*
 * Finds each Markdown image target by searching for the next extension, then walking back to the
 * nearest "(" no earlier than where that search started. An extension with no such "(" gives no
 * call, but the search still moves past it.
 */
#include "LiensImages.h"

namespace {

// The length of both ".png" and ".gif".
constexpr long kLongueurExtension = 4;

// The next ".png" at or after `debut`; only when there is none, the next ".gif".
bool ChercheExtension(const UniChaine& texte, long debut, bool avecGif, long& position) {
    if (texte.Contient(".png", position, debut, UniChaine::MalgrayCasse))
        return true;
    return avecGif && texte.Contient(".gif", position, debut, UniChaine::MalgrayCasse);
}

} // namespace

void ParcoursLiensImages(UniChaine& texte, bool avecGif,
                         const std::function<void(const UniChaine& nom)>& traite) {
    long debut = 0;
    long position = -1;
    while (ChercheExtension(texte, debut, avecGif, position)) {
        long parenthese = position - 1;
        while (parenthese >= debut && texte[parenthese] != UniCaractere('('))
            --parenthese;
        const bool trouvee = parenthese >= debut;
        debut = position + kLongueurExtension;
        if (trouvee)
            traite(texte.SousChaine(parenthese + 1, debut - parenthese - 1));
    }
}
