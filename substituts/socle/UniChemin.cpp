/*
 * Path operations of UniChemin done purely on the backslash-separated text, with no look at the
 * file system. Joining collapses the backslashes at the seam to exactly one, and the
 * last-component and parent queries ignore one trailing backslash.
 */
#include "UniChemin.h"

namespace {

const UniCaractere kBarre(u'\\');

// Position of the last backslash that is not the final character, or -1.
long DerniereBarre(const QString& t) {
    // For "C:\a\b\" the trailing backslash at 6 is skipped and the search from index 5 finds the
    // backslash at 4.
    int fin = t.size();
    if (fin > 0 && t[fin - 1] == QLatin1Char('\\'))
        --fin;
    return fin > 0 ? t.lastIndexOf(QLatin1Char('\\'), fin - 1) : -1;
}

} // namespace

UniChemin& UniChemin::AjouteComposantChemin(const UniChaine& composant) {
    if (composant.EstVide())
        return *this;
    if (EstVide()) {
        Mets(composant);
        return *this;
    }
    // "C:\a\" joined with "\b" loses every backslash on both sides of the seam and gives "C:\a\b".
    QString gauche = UniChaine::DonneQString();
    QString droite = composant.DonneQString();
    while (gauche.endsWith(QLatin1Char('\\')))
        gauche.chop(1);
    while (droite.startsWith(QLatin1Char('\\')))
        droite.remove(0, 1);
    Mets(UniChaine(gauche + QLatin1Char('\\') + droite));
    return *this;
}

UniChemin UniChemin::operator+(const UniChaine& composant) const {
    UniChemin resultat(*this);
    return resultat.AjouteComposantChemin(composant);
}

UniChaine UniChemin::DonneDernierComposantChemin() const {
    QString t = UniChaine::DonneQString();
    if (t.endsWith(QLatin1Char('\\')))
        t.chop(1);
    return UniChaine(t.mid(t.lastIndexOf(QLatin1Char('\\')) + 1));
}

UniChemin UniChemin::DonneChaineEnEnlevantDernierComposantChemin() const {
    const QString& t = UniChaine::DonneQString();
    const long barre = DerniereBarre(t);
    if (barre < 0)
        return UniChemin();
    QString parent = t.left(static_cast<int>(barre));
    // A drive root keeps its backslash: in "C:\a" the last backslash is at 2, left gives "C:",
    // which becomes "C:\".
    if (parent.size() == 2 && parent[1] == QLatin1Char(':'))
        parent += QLatin1Char('\\');
    return UniChemin(parent);
}

UniChaine UniChemin::DonneExtension() const {
    const QString nom = DonneDernierComposantChemin().DonneQString();
    const int point = nom.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? UniChaine() : UniChaine(nom.mid(point + 1));
}

UniChemin UniChemin::DonneChaineEnEnlevantExtension() const {
    const QString& t = UniChaine::DonneQString();
    const int point = t.lastIndexOf(QLatin1Char('.'));
    // A dot before the last backslash belongs to a folder name, so "C:\d.x\f" comes back
    // unchanged.
    if (point < 0 || point < t.lastIndexOf(QLatin1Char('\\')))
        return *this;
    return UniChemin(t.left(point));
}
