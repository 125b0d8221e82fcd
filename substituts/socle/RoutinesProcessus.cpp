/*
 * Starts, for a Windows executable, the host program that the machine's programs.json names, and
 * records or checks those entries. Each call builds a FichierJsonPartage over that file with
 * VerifieTable as its shape check, reads or modifies the table through it, and keeps nothing
 * between calls.
 */
#include "RoutinesProcessus.h"

#include "FichierJsonPartage.h"
#include "Machine.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace RoutinesProcessus {

namespace {

// Accepts only an object whose every value is a non-empty array of strings, so Commande can take
// each piece as a string without further checks.
QString VerifieTable(const nlohmann::json& table) {
    if (!table.is_object())
        return QStringLiteral("la table n’est pas un objet JSON");
    for (const auto& [executable, commande] : table.items()) {
        if (!commande.is_array() || commande.empty())
            return QStringLiteral("la commande de %1 n’est pas une liste")
                .arg(QString::fromStdString(executable));
        for (const nlohmann::json& morceau : commande) {
            if (!morceau.is_string())
                return QStringLiteral("la commande de %1 n’est pas faite de textes")
                    .arg(QString::fromStdString(executable));
        }
    }
    return QString();
}

FichierJsonPartage Table() {
    const QString racine = Machine::Dossier();
    return FichierJsonPartage(racine.isEmpty() ? QString() : racine + QStringLiteral("/programmes.json"),
                              QStringLiteral("Programmes"), VerifieTable);
}

// Scans every key, comparing case-insensitively; the first match in the table's key order wins,
// and no match gives an empty list. For example "c:\program files\mozilla
// thunderbird\THUNDERBIRD.EXE" finds the key of the header's example.
QStringList Commande(const nlohmann::json& table, const UniChemin& executable) {
    QStringList commande;
    for (const auto& [cle, morceaux] : table.items()) {
        if (QString::fromStdString(cle).compare(executable.DonneQString(), Qt::CaseInsensitive) != 0)
            continue;
        for (const nlohmann::json& morceau : morceaux)
            commande.append(QString::fromStdString(morceau.get<std::string>()));
        break;
    }
    return commande;
}

} // namespace

bool LanceDetache(const UniChemin& executable) {
    const std::shared_ptr<const nlohmann::json> table = Table().Lis();
    const QStringList commande = table ? Commande(*table, executable) : QStringList();
    // An empty program name cannot be started.
    if (commande.isEmpty() || commande.first().isEmpty())
        return false;
    QProcess processus;
    processus.setProgram(commande.first());
    processus.setArguments(commande.mid(1));
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // The started program learns which machine folder it belongs to.
    environnement.insert(QStringLiteral("VIRELINE_MACHINE"), Machine::Dossier());
    // A program started by the agent never inherits its rights.
    environnement.remove(QStringLiteral("VIRELINE_ELEVE"));
    processus.setProcessEnvironment(environnement);
    // A program started from a window has no console: nothing it prints may
    // land on the terminal of the process that started it.
    processus.setStandardOutputFile(QProcess::nullDevice());
    processus.setStandardErrorFile(QProcess::nullDevice());
    processus.setStandardInputFile(QProcess::nullDevice());
    // The detached child outlives this QProcess object, which is destroyed on return.
    return processus.startDetached();
}

bool MetsProgramme(const UniChemin& executable, const QStringList& commande) {
    if (commande.isEmpty())
        return false;
    return Table().Modifie([&](nlohmann::json& table) {
        std::vector<std::string> morceaux;
        for (const QString& morceau : commande)
            morceaux.push_back(morceau.toStdString());
        // The key is the path as given, so it replaces only an entry spelled the same way, case
        // included.
        table[executable.PreteCString()] = morceaux;
        return true;
    });
}

QString VerifieFichier() {
    return Table().Verifie(false);
}

} // namespace RoutinesProcessus
