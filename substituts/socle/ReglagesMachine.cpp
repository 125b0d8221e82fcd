#include "ReglagesMachine.h"

#include "FichiersHote.h"
#include "Machine.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <iostream>

namespace ReglagesMachine {

namespace {

// Settings files are UTF-8 text.
struct Reglages : QSettings {
    explicit Reglages(const QString& fichier) : QSettings(fichier, QSettings::IniFormat) {
        setIniCodec("UTF-8");
    }
};

// Far above a few settings; a larger file is refused before it is read.
constexpr qint64 kTailleMaximale = 1024 * 1024;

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

} // namespace

QString NomUtilisateur() {
    const QString fichier = FichierMachine();
    if (fichier.isEmpty() || !PeutUtiliser(fichier))
        return QStringLiteral("Utilisateur");
    Reglages s(fichier);
    const QString nom = s.value(QStringLiteral("machine/utilisateur")).toString();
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
    Reglages s(fichier);
    return s.value(QStringLiteral("agent/") + cle, defaut).toString();
}

bool MetsReglageAgent(const QString& cle, const QString& valeur) {
    const QString fichier = FichierAgent();
    if (fichier.isEmpty() || !PeutUtiliser(fichier))
        return false;
    if (!QDir().mkpath(QFileInfo(fichier).absolutePath())) {
        Signale(fichier, QStringLiteral("dossier impossible à créer"));
        return false;
    }
    // Every writer takes this lock first, so a QSettings lock file found while
    // holding it was left by a killed process: it must not hold this one up.
    VerrouFichier verrou(fichier + QStringLiteral(".verrou"));
    if (!verrou.Prends(VerrouFichier::kAttenteStockageMs)) {
        Signale(fichier, QStringLiteral("modification refusée : ") + verrou.Erreur());
        return false;
    }
    QFile::remove(fichier + QStringLiteral(".lock"));
    Reglages s(fichier);
    s.setValue(QStringLiteral("agent/") + cle, valeur);
    s.sync();
    if (s.status() != QSettings::NoError) {
        Signale(fichier, QStringLiteral("écriture impossible"));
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
    return {};
}

} // namespace ReglagesMachine
