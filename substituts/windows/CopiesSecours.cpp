/*
 * Keeps each store's backup under <machine>/copies and restores the store from it. Remplace writes
 * the store first and the copy second, so a failure between the two leaves the store newer than
 * its copy. Restaure examines the store, then checks the copy with the same size limit and content
 * check, and only then writes the copy's bytes over the store. Defaut is the shared check: it
 * rejects a path refused by the machine-folder rules, an absent or unreadable file, and content
 * that the Controle rejects.
 */
#include "CopiesSecours.h"

#include "FichiersHote.h"
#include "Machine.h"

#include <QDir>
#include <QFileInfo>

namespace CopiesSecours {

namespace {

// Why the file cannot serve; empty when it can, with its bytes.
QString Defaut(const QString& chemin, qint64 limite, const Controle& controle, QByteArray& octets) {
    if (const QString raison = FichiersHote::VerifieFichierMachine(chemin, limite); !raison.isEmpty())
        return raison;
    QString erreur;
    switch (FichiersHote::Lis(chemin, limite, octets, erreur)) {
    case FichiersHote::Absent:
        return QStringLiteral("absent");
    case FichiersHote::Refuse:
        return QStringLiteral("lecture impossible (%1)").arg(erreur);
    case FichiersHote::Lu:
        break;
    }
    // Only bytes that were actually read reach the caller's check, and its empty answer means the
    // file can serve.
    return controle(octets);
}

} // namespace

QString Chemin(const QString& fichier) {
    const QString machine = Machine::Dossier();
    if (machine.isEmpty() || !fichier.startsWith(machine + QLatin1Char('/')))
        return {};
    // For example, machine "/m" and file "/m/bureau.json" give "/m" + "/copies" + "/bureau.json",
    // that is "/m/copies/bureau.json".
    return machine + QStringLiteral("/copies") + fichier.mid(machine.size());
}

bool Remplace(const QString& fichier, const QByteArray& octets, QString& erreur) {
    if (!FichiersHote::Remplace(fichier, octets, erreur))
        return false;
    const QString copie = Chemin(fichier);
    if (copie.isEmpty())
        return true;
    // The copy path is checked as a machine file too, so a link in the copies folder is refused
    // instead of followed, and this happens before its folder is made.
    if (const QString raison = FichiersHote::VerifieFichierMachine(copie); !raison.isEmpty()) {
        erreur = QStringLiteral("copie de secours %1 : %2").arg(copie, raison);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(copie).absolutePath())) {
        erreur = QStringLiteral("copie de secours %1 : dossier impossible à créer").arg(copie);
        return false;
    }
    QString raison;
    if (!FichiersHote::Remplace(copie, octets, raison)) {
        erreur = QStringLiteral("copie de secours %1 : %2").arg(copie, raison);
        return false;
    }
    return true;
}

QString Examine(const QString& fichier, qint64 limite, const Controle& controle) {
    // Only an absent store counts as sound without being read; a link or a special file still goes
    // through Defaut and is reported.
    if (FichiersHote::SorteDe(fichier) == FichiersHote::Absente)
        return {};
    QByteArray octets;
    return Defaut(fichier, limite, controle, octets);
}

Bilan Restaure(const QString& fichier, qint64 limite, const Controle& controle) {
    const QString defaut = Examine(fichier, limite, controle);
    if (defaut.isEmpty())
        return {};
    Bilan bilan{Bilan::Irreparable, defaut, {}};
    const QString copie = Chemin(fichier);
    QByteArray sains;
    // The copy's bytes are read and checked first, since they are what gets written back.
    if (const QString raison =
            copie.isEmpty() ? QStringLiteral("absent") : Defaut(copie, limite, controle, sains);
        !raison.isEmpty()) {
        bilan.raison = QStringLiteral("sa copie de secours %1 : %2").arg(copie, raison);
        return bilan;
    }
    // A link or a special file in the store's place is not ours to replace.
    if (const QString raison = FichiersHote::VerifieFichierMachine(fichier); !raison.isEmpty()) {
        bilan.raison = raison;
        return bilan;
    }
    QString erreur;
    if (!FichiersHote::Remplace(fichier, sains, erreur)) {
        bilan.raison = erreur;
        return bilan;
    }
    bilan.issue = Bilan::Restaure;
    return bilan;
}

bool CopieSaine(const QString& fichier, qint64 limite, const Controle& controle) {
    const QString copie = Chemin(fichier);
    QByteArray octets;
    return !copie.isEmpty() && Defaut(copie, limite, controle, octets).isEmpty();
}

} // namespace CopiesSecours
