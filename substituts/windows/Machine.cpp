#include "Machine.h"

#include "FichiersHote.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <iostream>

namespace {

QMutex verrou;
bool choisi = false;
QString racine;
// Links already named on stderr: once per process is enough.
QSet<QString> liensSignales;

void SignaleLien(const QString& lien, const QString& raison) {
    QMutexLocker l(&verrou);
    if (liensSignales.contains(lien))
        return;
    liensSignales.insert(lien);
    std::cerr << "Machine : " << lien.toStdString() << " : lien refusé, " << raison.toStdString() << '\n';
}

// A folder's names, kept while its fingerprint proves them: the same profile
// folders are searched for absent names again and again.
struct Listage {
    FichiersHote::Empreinte empreinte;
    QStringList entrees;
};
QHash<QString, Listage> listages;

// The name of `dossier` equal to `nom` ignoring case; empty when none.
QString NomSansCasse(const QString& dossier, const QString& nom) {
    FichiersHote::Empreinte empreinte;
    if (!FichiersHote::DonneEmpreinteDossier(dossier, empreinte) || !empreinte.sure)
        return FichiersHote::NomSansCasse(dossier, nom);
    QStringList entrees;
    bool connue = false;
    {
        QMutexLocker l(&verrou);
        const auto trouve = listages.constFind(dossier);
        connue = trouve != listages.constEnd() && trouve->empreinte == empreinte;
        if (connue)
            entrees = trouve->entrees;
    }
    if (!connue) {
        entrees = FichiersHote::Noms(dossier);
        QMutexLocker l(&verrou);
        listages.insert(dossier, Listage{empreinte, entrees});
    }
    for (const QString& entree : entrees) {
        if (entree.compare(nom, Qt::CaseInsensitive) == 0)
            return entree;
    }
    return {};
}

// An entry of a folder: its name as on disk and what it is.
struct Entree {
    QString nom;
    FichiersHote::Sorte sorte;
};

// The entry of `dossier` whose name equals `nom` ignoring case: the exact name
// first, the folder's listing only when it is missing. `nom` itself, absent,
// when there is none (so that a new file keeps the case it was given).
Entree TrouveEntree(const QString& dossier, const QString& nom) {
    const FichiersHote::Sorte exacte = FichiersHote::SorteDe(dossier + QLatin1Char('/') + nom);
    if (exacte != FichiersHote::Absente)
        return {nom, exacte};
    const QString trouve = NomSansCasse(dossier, nom);
    if (trouve.isEmpty())
        return {nom, FichiersHote::Absente};
    return {trouve, FichiersHote::SorteDe(dossier + QLatin1Char('/') + trouve)};
}

// Where the link `lien` leads inside the drive folder `lecteur` (whose real
// path is `lecteurReel`), as a path under `lecteur`; empty, and said on
// stderr, when it leads outside it or nowhere.
QString SuisLien(const QString& lien, const QString& lecteur, const QString& lecteurReel) {
    QString erreur;
    const QString cible = FichiersHote::CheminReel(lien, &erreur);
    if (cible.isEmpty()) {
        SignaleLien(lien, QStringLiteral("il ne mène à aucun fichier (%1)").arg(erreur));
        return {};
    }
    if (cible != lecteurReel && !cible.startsWith(lecteurReel + QLatin1Char('/'))) {
        SignaleLien(
            lien, QStringLiteral("il mène hors du lecteur %1: (%2)").arg(lecteur.right(1).toUpper(), cible));
        return {};
    }
    return lecteur + cible.mid(lecteurReel.size());
}

// The common case in one or two looks, before the drive is even looked up: the
// path, or else its folder, stands exactly as named (the drive letter in upper
// case) with no link on it. False when the name by name walk must tell (a name
// in another case, a link, a missing folder, the drive itself).
bool SansLien(const QString& lecteur, const QStringList& pile, Machine::Resolution& resolution) {
    if (pile.isEmpty())
        return false;
    const QString chemin = lecteur + QLatin1Char('/') + pile.join(QLatin1Char('/'));
    if (FichiersHote::ExisteSansLien(chemin)) {
        resolution = {chemin, false, false, true};
        return true;
    }
    const QString dossier = chemin.left(chemin.size() - pile.last().size() - 1);
    if (!FichiersHote::ExisteSansLien(dossier, true))
        return false;
    const Entree derniere = TrouveEntree(dossier, pile.last());
    if (derniere.sorte == FichiersHote::Lien)
        return false;
    resolution = {dossier + QLatin1Char('/') + derniere.nom, false, false,
                  derniere.sorte != FichiersHote::Absente};
    return true;
}

// The names below the drive, "." and ".." applied; false for a name Windows refuses.
bool Noms(const QString& sousLecteur, QStringList& pile) {
    for (const QString& morceau : sousLecteur.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (morceau == QLatin1String("."))
            continue;
        if (morceau == QLatin1String("..")) {
            if (!pile.isEmpty())
                pile.removeLast();
            continue;
        }
        if (!Machine::EstNomWindows(morceau))
            return false;
        pile.append(morceau);
    }
    return true;
}

} // namespace

QString Machine::Dossier() {
    QMutexLocker l(&verrou);
    if (!choisi) {
        racine = qEnvironmentVariable("VIRELINE_MACHINE");
        choisi = true;
    }
    return racine;
}

void Machine::Choisis(const QString& dossier) {
    QMutexLocker l(&verrou);
    racine = dossier.isEmpty() ? QString() : QDir(dossier).absolutePath();
    choisi = true;
}

bool Machine::EstNomWindows(const QString& nom) {
    if (nom.isEmpty())
        return false;
    for (const QChar c : nom) {
        switch (c.unicode()) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return false;
        default:
            if (c.unicode() < 32)
                return false;
        }
    }
    return true;
}

Machine::Resolution Machine::Resous(const QString& cheminWindows, Dernier dernier) {
    const QString base = Dossier();
    if (base.isEmpty())
        return {};
    QString chemin = cheminWindows;
    chemin.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (chemin.size() < 2 || !chemin[0].isLetter() || chemin[0].unicode() > 127 ||
        chemin[1] != QLatin1Char(':'))
        return {};

    QStringList pile;
    if (!Noms(chemin.mid(2), pile))
        return {};

    if (Resolution resolution; SansLien(base + QLatin1Char('/') + chemin.left(1).toUpper(), pile, resolution))
        return resolution;
    const Entree entreeLecteur = TrouveEntree(base, chemin.left(1).toUpper());
    const QString lecteur = base + QLatin1Char('/') + entreeLecteur.nom;
    switch (entreeLecteur.sorte) {
    case FichiersHote::Absente:
        return {lecteur + (pile.isEmpty() ? QString() : QLatin1Char('/') + pile.join(QLatin1Char('/')))};
    case FichiersHote::Dossier:
        break;
    default:
        SignaleLien(lecteur, QStringLiteral("un lecteur doit être un dossier de la machine"));
        return {QString(), false, true};
    }
    // Asked only when a link is met: it reads every name of the path.
    QString lecteurReel;

    QString courant = lecteur;
    for (int i = 0; i < pile.size(); ++i) {
        const Entree trouvee = TrouveEntree(courant, pile[i]);
        const QString entree = courant + QLatin1Char('/') + trouvee.nom;
        const bool estDernier = i + 1 == pile.size();
        switch (trouvee.sorte) {
        case FichiersHote::Absente:
            // Nothing below exists: the rest keeps the case it was given.
            return {entree +
                    (estDernier ? QString() : QLatin1Char('/') + pile.mid(i + 1).join(QLatin1Char('/')))};
        case FichiersHote::Lien: {
            if (lecteurReel.isEmpty())
                lecteurReel = FichiersHote::CheminReel(lecteur);
            const QString cible = SuisLien(entree, lecteur, lecteurReel);
            if (estDernier && (dernier == TelQuel || cible.isEmpty()))
                return {entree, true, cible.isEmpty()};
            if (cible.isEmpty())
                return {QString(), false, true};
            courant = cible;
            break;
        }
        default:
            courant = entree;
        }
    }
    return {courant};
}

QString Machine::CheminHote(const QString& cheminWindows) {
    const Resolution resolution = Resous(cheminWindows);
    return resolution.refuse ? QString() : resolution.hote;
}

QString Machine::DossierAgent() {
    const QString base = Dossier();
    return base.isEmpty() ? QString() : base + QStringLiteral("/agent");
}
