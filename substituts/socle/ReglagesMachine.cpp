#include "ReglagesMachine.h"

#include "Machine.h"

#include <QSettings>

namespace ReglagesMachine {

namespace {

// Settings files are UTF-8 text.
struct Reglages : QSettings {
    explicit Reglages(const QString& fichier) : QSettings(fichier, QSettings::IniFormat) {
        setIniCodec("UTF-8");
    }
};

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

void MetsReglageAgent(const QString& cle, const QString& valeur) {
    const QString fichier = FichierAgent();
    if (fichier.isEmpty())
        return;
    Reglages s(fichier);
    s.setValue(QStringLiteral("agent/") + cle, valeur);
}

int Langue() {
    bool ok = false;
    const int langue = DonneReglageAgent(QStringLiteral("langue")).toInt(&ok);
    return (ok && langue >= 1 && langue <= 3) ? langue : 1;
}

void MetsLangue(int langue) {
    MetsReglageAgent(QStringLiteral("langue"), QString::number(langue));
}

} // namespace ReglagesMachine
