#pragma once
// A Windows path held in a UniChaine; components are separated by backslashes.

#include "UniChaine.h"

class UniChemin : public UniChaine {
public:
    UniChemin() = default;
    UniChemin(const UniChaine& texte) : UniChaine(texte) {}
    UniChemin(const char* texte) : UniChaine(texte) {}
    UniChemin(const QString& texte) : UniChaine(texte) {}

    // Joins with exactly one backslash; an empty component changes nothing and an
    // empty path takes the component as it is.
    UniChemin& AjouteComposantChemin(const UniChaine& composant);
    UniChemin operator+(const UniChaine& composant) const;

    // The text after the last backslash (a trailing backslash is ignored).
    UniChaine DonneDernierComposantChemin() const;
    // The parent: "C:\a\b" gives "C:\a", "C:\a" gives "C:\"; a path without
    // backslash gives an empty text.
    UniChemin DonneChaineEnEnlevantDernierComposantChemin() const;
    // The extension of the last component, without its dot; empty when it has none.
    UniChaine DonneExtension() const;
    UniChemin DonneChaineEnEnlevantExtension() const;

    QString DonneQString() const { return UniChaine::DonneQString(); }
};
