/*
 * Answers folder questions on the host path behind a Windows path, and builds the current user's
 * standard folders from the machine's user name. ListeTousLesFichiers hands the walk to the
 * recursive Liste, which collects names relative to the start folder, then sorts them once at the
 * end.
 */
#include "RoutinesRepertoire.h"

#include "Machine.h"
#include "ReglagesMachine.h"
#include "RoutinesFichier.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace RoutinesRepertoire {

namespace {

void Liste(const QString& hote, const QString& prefixe, const QString& motif, bool avecDossiers,
           bool recursif, bool seulementDossiers, std::vector<QString>& noms) {
    // Hidden and system entries are listed too; "." and ".." are not.
    QDir dossier(hote);
    const QFileInfoList entrees =
        dossier.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QRegExp filtre(motif, Qt::CaseInsensitive, QRegExp::Wildcard);
    for (const QFileInfo& entree : entrees) {
        // A host name that Windows could not give is no entry of a Windows folder.
        if (!Machine::EstNomWindows(entree.fileName()))
            continue;
        // A link to a folder counts as a file: it is listed like one and never walked into.
        const bool estDossier = entree.isDir() && !entree.isSymLink();
        const bool retenu = estDossier ? avecDossiers : !seulementDossiers;
        if (retenu && filtre.exactMatch(entree.fileName()))
            noms.push_back(prefixe + entree.fileName());
        // A sub-folder is walked whether or not its own name matches the pattern; its entries are
        // named like sous\a.txt for a folder named sous.
        if (recursif && estDossier)
            Liste(entree.filePath(), prefixe + entree.fileName() + QLatin1Char('\\'), motif, avecDossiers,
                  recursif, seulementDossiers, noms);
    }
}

} // namespace

bool RepertoireExiste(const UniChemin& chemin) {
    const QString hote = RoutinesFichier::CheminHote(chemin);
    return !hote.isEmpty() && QFileInfo(hote).isDir();
}

std::vector<UniChaine> ListeTousLesFichiers(const UniChemin& dossier, bool avecDossiers, bool recursif,
                                            bool cheminsComplets, const UniChaine& motif,
                                            bool seulementDossiers) {
    std::vector<UniChaine> resultat;
    const QString hote = RoutinesFichier::CheminHote(dossier);
    if (hote.isEmpty() || !QFileInfo(hote).isDir())
        return resultat;
    std::vector<QString> noms;
    // An empty pattern means every entry.
    Liste(hote, QString(), motif.EstVide() ? QStringLiteral("*") : motif.DonneQString(), avecDossiers,
          recursif, seulementDossiers, noms);
    // The sort runs on the whole relative path, so sous\b.txt comes after a.txt and before z.txt.
    std::stable_sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& nom : noms)
        resultat.push_back(cheminsComplets ? UniChaine(dossier + nom) : UniChaine(nom));
    return resultat;
}

UniChaine& EnleveBackslashFinRepertoire(UniChaine& chemin) {
    if (chemin.TerminePar("\\"))
        chemin.EnleveFin(1);
    return chemin;
}

UniChemin DonneDossierUtilisateur() {
    return UniChemin("C:\\Users").AjouteComposantChemin(UniChaine(ReglagesMachine::NomUtilisateur()));
}

UniChemin DonneDossierDonneesApplicationUtilisateurItinerant() {
    return DonneDossierUtilisateur().AjouteComposantChemin("AppData\\Roaming");
}

} // namespace RoutinesRepertoire
