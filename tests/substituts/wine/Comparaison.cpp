/*
 * Splits program output into lines and walks two line lists side by side, reporting each place
 * they differ unless an accepted pair from the table matches at exactly that point. Lignes is
 * meant to feed Ecarts, so that both sides are split the same way and line ends cannot make
 * differences of their own. Ecarts also reports every table entry that never matched, so the table
 * cannot keep pairs for differences that are gone.
 */
#include "Comparaison.h"

namespace Comparaison {

QStringList Lignes(const QByteArray& texte) {
    QStringList lignes = QString::fromUtf8(texte).split(QLatin1Char('\n'));
    // A text ending in a line break would give one trailing empty line; only that one is dropped,
    // so "a\n\n" gives "a" and "".
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    for (QString& ligne : lignes) {
        // The CR is chopped after splitting at LF, so CR LF and LF ends give the same lines; a CR
        // elsewhere in a line stays.
        if (ligne.endsWith(QLatin1Char('\r')))
            ligne.chop(1);
    }
    return lignes;
}

namespace {

// The lines an entry of the table stands for on one side.
QStringList LignesAdmises(const char* modele, const QString& racine) {
    return QString::fromUtf8(modele).replace(QStringLiteral("{racine}"), racine).split(QLatin1Char('\n'));
}

bool Commence(const QStringList& lignes, int debut, const QStringList& attendues) {
    // mid stops at the end of the list, so an entry that runs past the last line yields fewer
    // lines and never matches.
    return lignes.mid(debut, attendues.size()) == attendues;
}

} // namespace

QStringList Ecarts(const QStringList& linux, const QStringList& windows,
                   const std::vector<DifferenceAdmise>& admises, const QString& racine) {
    QStringList ecarts;
    // One flag per table entry, set when it matches; entries still false are reported after the
    // walk.
    std::vector<bool> vues(admises.size(), false);
    int l = 0;
    int w = 0;
    while (l < linux.size() || w < windows.size()) {
        if (l < linux.size() && w < windows.size() && linux[l] == windows[w]) {
            ++l, ++w;
            continue;
        }
        bool admise = false;
        // The first entry that matches at both positions wins; its two sides may hold different
        // line counts, so l and w each advance by their own side's length.
        for (std::size_t a = 0; a < admises.size() && !admise; ++a) {
            const QStringList cote = LignesAdmises(admises[a].linux, racine);
            const QStringList autre = LignesAdmises(admises[a].windows, racine);
            admise = Commence(linux, l, cote) && Commence(windows, w, autre);
            if (admise) {
                vues[a] = true;
                l += cote.size();
                w += autre.size();
            }
        }
        if (!admise) {
            ecarts << QStringLiteral("ligne %1 (Linux), %2 (Wine)\n  Linux : %3\n  Wine  : %4")
                          .arg(l + 1)
                          .arg(w + 1)
                          .arg(linux.value(l, QStringLiteral("(fin)")),
                               windows.value(w, QStringLiteral("(fin)")));
            // Stepping both keeps the pairing fixed, so a line present on one side only misaligns,
            // and reports, every line after it.
            ++l, ++w;
        }
    }
    for (std::size_t a = 0; a < admises.size(); ++a) {
        if (!vues[a])
            ecarts << QStringLiteral("différence admise (%1) jamais rencontrée : %2")
                          .arg(QString::fromUtf8(admises[a].raison),
                               LignesAdmises(admises[a].linux, racine).join(QLatin1Char('|')));
    }
    return ecarts;
}

} // namespace Comparaison
