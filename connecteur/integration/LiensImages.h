#pragma once
// Markdown image links in a text: for each ".png" (and, when asked, ".gif" where
// no ".png" follows), the target between the nearest "(" before it and the end of
// the extension, as in "![capture](capture.png)".

#include "UniChaine.h"

#include <functional>

// Calls `traite` with each target from left to right. `traite` may change the
// text; the search goes on from just after the extension last found, as counted
// before the change.
void ParcoursLiensImages(UniChaine& texte, bool avecGif,
                         const std::function<void(const UniChaine& nom)>& traite);
