#include "ReglagesMachine.h"

#include "CopiesSecours.h"
#include "FichiersHote.h"
#include "Machine.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <iostream>

namespace ReglagesMachine {

namespace {

// Far above a few settings; a larger file is refused before it is read.
constexpr qint64 kTailleMaximale = 1024 * 1024;

// The settings of an INI text (UTF-8), each under "group/key" ("agent/langue";
// "integration\Thunderbird" in [agent] is "agent/integration/Thunderbird"), as
// QSettings reads the plain keys and values this agent writes. Read here rather
// than through QSettings, whose cache keeps a file rewritten within the same
// clock tick at the same size as it was.
QMap<QString, QString> AnalyseIni(const QByteArray& octets) {
    QMap<QString, QString> reglages;
    QString groupe;
    for (const QByteArray& brute : octets.split('\n')) {
        const QString ligne = QString::fromUtf8(brute).trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char(';')) || ligne.startsWith(QLatin1Char('#')))
            continue;
        if (ligne.startsWith(QLatin1Char('[')) && ligne.endsWith(QLatin1Char(']'))) {
            groupe = ligne.mid(1, ligne.size() - 2).trimmed();
            continue;
        }
        const int egal = ligne.indexOf(QLatin1Char('='));
        if (egal <= 0)
            continue;
        QString cle = ligne.left(egal).trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!groupe.isEmpty() && groupe != QLatin1String("General"))
            cle = groupe + QLatin1Char('/') + cle;
        QString valeur = ligne.mid(egal + 1).trimmed();
        if (valeur.size() >= 2 && valeur.startsWith(QLatin1Char('"')) && valeur.endsWith(QLatin1Char('"')))
            valeur = valeur.mid(1, valeur.size() - 2)
                         .replace(QStringLiteral("\\\""), QStringLiteral("\""))
                         .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        reglages[cle] = valeur;
    }
    return reglages;
}

// The settings of a file that PeutUtiliser accepted; none when it cannot be read.
QMap<QString, QString> LisReglages(const QString& fichier) {
    QByteArray octets;
    QString erreur;
    return FichiersHote::Lis(fichier, kTailleMaximale, octets, erreur) == FichiersHote::Lu
               ? AnalyseIni(octets)
               : QMap<QString, QString>();
}

void Signale(const QString& fichier, const QString& probleme) {
    std::cerr << "Réglages de l’agent : " << fichier.toStdString() << " : " << probleme.toStdString() << '\n';
}

QString FichierAgent() {
    const QString dossier = Machine::DossierAgent();
    return dossier.isEmpty() ? QString() : dossier + QStringLiteral("/reglages.ini");
}

QString FichierMachine() {
    const QString racine = Machine::Dossier();
    return racine.isEmpty() ? QString() : racine + QStringLiteral("/machine.ini");
}

// Settings read only from a regular file of the machine folder: QSettings would
// follow a link, and block on a FIFO. A refused file is said once on stderr:
// the settings are read again and again.
bool PeutUtiliser(const QString& fichier) {
    const QString raison = FichiersHote::VerifieFichierMachine(fichier, kTailleMaximale);
    if (raison.isEmpty())
        return true;
    static QMutex verrou;
    static QSet<QString> signales;
    QMutexLocker garde(&verrou);
    if (!signales.contains(fichier + raison)) {
        signales.insert(fichier + raison);
        Signale(fichier, raison + QStringLiteral(" ; le fichier est laissé tel quel"));
    }
    return false;
}

// Keys and values that this writer puts in an INI text exactly as QSettings reads them back.
bool EstSimple(const QString& texte, bool cle) {
    static const QRegularExpression simpleCle(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    static const QRegularExpression simpleValeur(
        QStringLiteral("^([A-Za-z0-9_.:@+-][A-Za-z0-9_.:@+ -]*[A-Za-z0-9_.:@+-]|[A-Za-z0-9_.:@+-])?$"));
    return (cle ? simpleCle : simpleValeur).match(texte).hasMatch();
}

// The settings file with `cle` set to `valeur`, as INI text: every key read, by group.
QString TexteReglages(const QString& fichier, const QString& cle, const QString& valeur, QString& texte) {
    QMap<QString, QMap<QString, QString>> groupes;
    // "agent/integration/Thunderbird" is "integration\Thunderbird" in the group [agent].
    const auto ajoute = [&](const QString& chemin, const QString& texteValeur) {
        QStringList noms = chemin.split(QLatin1Char('/'));
        const QString groupe = noms.size() == 1 ? QStringLiteral("General") : noms.takeFirst();
        for (const QString& nom : noms + QStringList{groupe}) {
            if (!EstSimple(nom, true))
                return false;
        }
        if (!EstSimple(texteValeur, false))
            return false;
        groupes[groupe][noms.join(QLatin1Char('\\'))] = texteValeur;
        return true;
    };
    const QMap<QString, QString> existants = LisReglages(fichier);
    for (auto existant = existants.cbegin(); existant != existants.cend(); ++existant) {
        if (existant.key() != cle && !ajoute(existant.key(), existant.value()))
            return QStringLiteral("le réglage « %1 » ne peut pas être récrit tel quel").arg(existant.key());
    }
    if (!ajoute(cle, valeur))
        return QStringLiteral("le réglage « %1 » ne peut pas prendre la valeur « %2 »").arg(cle, valeur);
    for (auto groupe = groupes.cbegin(); groupe != groupes.cend(); ++groupe) {
        texte += QLatin1Char('[') + groupe.key() + QStringLiteral("]\n");
        for (auto entree = groupe->cbegin(); entree != groupe->cend(); ++entree)
            texte += entree.key() + QLatin1Char('=') + entree.value() + QLatin1Char('\n');
    }
    return {};
}

// Why a settings text is damaged: empty (a write that never finished) or a line
// that is neither a group, a setting, a comment nor blank.
QString Defaut(const QByteArray& octets) {
    if (octets.trimmed().isEmpty())
        return QStringLiteral("fichier vide, les réglages sont perdus");
    const QList<QByteArray> lignes = octets.split('\n');
    for (int i = 0; i < lignes.size(); ++i) {
        const QByteArray ligne = lignes[i].trimmed();
        if (ligne.isEmpty() || ligne.startsWith(';') || ligne.startsWith('#') ||
            (ligne.startsWith('[') && ligne.endsWith(']')) || ligne.contains('='))
            continue;
        return QStringLiteral("ligne %1 incomprise").arg(i + 1);
    }
    return {};
}

} // namespace

QString NomUtilisateur() {
    const QString fichier = FichierMachine();
    if (fichier.isEmpty() || !PeutUtiliser(fichier))
        return QStringLiteral("Utilisateur");
    const QString nom = LisReglages(fichier).value(QStringLiteral("machine/utilisateur"));
    // A name that would add path components is not a user name.
    if (nom.isEmpty() || nom.contains(QLatin1Char('\\')) || nom.contains(QLatin1Char('/')) || nom == "." ||
        nom == "..")
        return QStringLiteral("Utilisateur");
    return nom;
}

QString DonneReglageAgent(const QString& cle, const QString& defaut) {
    const QString fichier = FichierAgent();
    if (fichier.isEmpty() || !PeutUtiliser(fichier))
        return defaut;
    return LisReglages(fichier).value(QStringLiteral("agent/") + cle, defaut);
}

bool MetsReglageAgent(const QString& cle, const QString& valeur) {
    const QString fichier = FichierAgent();
    if (fichier.isEmpty() || !PeutUtiliser(fichier))
        return false;
    if (!QDir().mkpath(QFileInfo(fichier).absolutePath())) {
        Signale(fichier, QStringLiteral("dossier impossible à créer"));
        return false;
    }
    // Every writer takes this lock first.
    VerrouFichier verrou(fichier + QStringLiteral(".verrou"));
    if (!verrou.Prends(VerrouFichier::kAttenteStockageMs)) {
        Signale(fichier, QStringLiteral("modification refusée : ") + verrou.Erreur());
        return false;
    }
    if (const QString defaut = CopiesSecours::Examine(fichier, kTailleMaximale, Defaut); !defaut.isEmpty()) {
        Signale(fichier, defaut + QStringLiteral(" ; le fichier est laissé tel quel"));
        return false;
    }
    QString texte;
    if (const QString raison = TexteReglages(fichier, QStringLiteral("agent/") + cle, valeur, texte);
        !raison.isEmpty()) {
        Signale(fichier, raison + QStringLiteral(" ; le fichier est laissé tel quel"));
        return false;
    }
    if (QString erreur; !CopiesSecours::Remplace(fichier, texte.toUtf8(), erreur)) {
        Signale(fichier, erreur);
        return false;
    }
    return true;
}

int Langue() {
    const int langue = LangueGardee();
    return langue != 0 ? langue : 1;
}

int LangueGardee() {
    bool ok = false;
    const int langue = DonneReglageAgent(QStringLiteral("langue")).toInt(&ok);
    return (ok && langue >= 1 && langue <= 3) ? langue : 0;
}

bool MetsLangue(int langue) {
    return MetsReglageAgent(QStringLiteral("langue"), QString::number(langue));
}

QString VerifieFichiers() {
    for (const QString& fichier : {FichierMachine(), FichierAgent()}) {
        if (fichier.isEmpty())
            continue;
        if (const QString raison = FichiersHote::VerifieFichierMachine(fichier, kTailleMaximale);
            !raison.isEmpty())
            return fichier + QStringLiteral(" : ") + raison;
    }
    const QString fichier = FichierAgent();
    if (const QString defaut =
            fichier.isEmpty() ? QString() : CopiesSecours::Examine(fichier, kTailleMaximale, Defaut);
        !defaut.isEmpty())
        return fichier + QStringLiteral(" : ") + defaut;
    return {};
}

CopiesSecours::Bilan Restaure() {
    const QString fichier = FichierAgent();
    // A link in the file's place is reported by the restore, before any lock file is made beside it.
    if (fichier.isEmpty() || !FichiersHote::VerifieFichierMachine(fichier).isEmpty())
        return CopiesSecours::Restaure(fichier, kTailleMaximale, Defaut);
    VerrouFichier verrou(fichier + QStringLiteral(".verrou"));
    if (!verrou.Prends(VerrouFichier::kAttenteStockageMs))
        return CopiesSecours::Bilan{CopiesSecours::Bilan::Irreparable, QStringLiteral("verrouillé"),
                                    verrou.Erreur()};
    return CopiesSecours::Restaure(fichier, kTailleMaximale, Defaut);
}

bool CopieSaine() {
    return CopiesSecours::CopieSaine(FichierAgent(), kTailleMaximale, Defaut);
}

QString Fichier() {
    return FichierAgent();
}

} // namespace ReglagesMachine
