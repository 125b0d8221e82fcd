#include "ReglagesMachine.h"

#include "Machine.h"
#include "VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Long enough for another process's write, short enough that a stuck one is noticed.
constexpr int kAttenteVerrouMs = 10000;

void Signale(const QString& fichier, const QString& probleme) {
    std::cerr << "Réglages de l’agent : " << fichier.toStdString() << " : " << probleme.toStdString() << '\n';
}

QString FichierAgent() {
    const QString dossier = Machine::DossierAgent();
    return dossier.isEmpty() ? QString() : dossier + QStringLiteral("/reglages.ini");
}

} // namespace

QString NomUtilisateur() {
    const QString racine = Machine::Dossier();
    if (racine.isEmpty())
        return QStringLiteral("Utilisateur");
    Reglages s(racine + QStringLiteral("/machine.ini"));
    const QString nom = s.value(QStringLiteral("machine/utilisateur")).toString();
    // A name that would add path components is not a user name.
    if (nom.isEmpty() || nom.contains(QLatin1Char('\\')) || nom.contains(QLatin1Char('/')) || nom == "." ||
        nom == "..")
        return QStringLiteral("Utilisateur");
    return nom;
}

QString DonneReglageAgent(const QString& cle, const QString& defaut) {
    const QString fichier = FichierAgent();
    if (fichier.isEmpty())
        return defaut;
    Reglages s(fichier);
    return s.value(QStringLiteral("agent/") + cle, defaut).toString();
}

bool MetsReglageAgent(const QString& cle, const QString& valeur) {
    const QString fichier = FichierAgent();
    if (fichier.isEmpty())
        return false;
    if (!QDir().mkpath(QFileInfo(fichier).absolutePath())) {
        Signale(fichier, QStringLiteral("dossier impossible à créer"));
        return false;
    }
    // Every writer takes this lock first, so a QSettings lock file found while
    // holding it was left by a killed process: it must not hold this one up.
    VerrouFichier verrou(fichier + QStringLiteral(".verrou"));
    if (!verrou.Prends(kAttenteVerrouMs)) {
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
    bool ok = false;
    const int langue = DonneReglageAgent(QStringLiteral("langue")).toInt(&ok);
    return (ok && langue >= 1 && langue <= 3) ? langue : 1;
}

bool MetsLangue(int langue) {
    return MetsReglageAgent(QStringLiteral("langue"), QString::number(langue));
}

} // namespace ReglagesMachine
