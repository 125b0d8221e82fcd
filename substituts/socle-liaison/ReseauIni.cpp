/*
 * Keeps one integration preference per software name as the integer text of an eEtat under the key
 * "integration/<name>" of the agent settings, through ReglagesMachine; the name is checked before
 * any read or write.
 */
#include "ReseauIni.h"

#include "ReglagesMachine.h"

#include <iostream>

namespace {

// Slashes and backslashes would make the name a path of sub-keys in the settings file.
bool EstNomValide(const UniChaine& application) {
    const QString& nom = application.DonneQString();
    return !nom.isEmpty() && !nom.contains(QLatin1Char('/')) && !nom.contains(QLatin1Char('\\'));
}

QString Cle(const UniChaine& application) {
    return QStringLiteral("integration/") + application.DonneQString();
}

} // namespace

ReseauIni::eEtat ReseauIni::DonnePreferenceIntegrationZarozez(const UniChaine& application) const {
    if (!EstNomValide(application))
        return Indefini;
    bool nombre = false;
    // Missing or non-numeric text fails toInt, and any other number is refused just below, so both
    // read as Indefini.
    const int valeur = ReglagesMachine::DonneReglageAgent(Cle(application)).toInt(&nombre);
    if (!nombre || (valeur != Desactive && valeur != Active))
        return Indefini;
    return static_cast<eEtat>(valeur);
}

bool ReseauIni::MetsPreferenceIntegrationZarozez(const UniChaine& application, eEtat etat) {
    if (!EstNomValide(application)) {
        std::cerr << "Réglages d’intégration : nom de logiciel refusé « " << application << " »\n";
        return false;
    }
    if (etat != Indefini && etat != Desactive && etat != Active) {
        std::cerr << "Réglages d’intégration : état inconnu " << static_cast<int>(etat) << '\n';
        return false;
    }
    // Indefini is stored too, as "-1", which reads back as Indefini.
    ReglagesMachine::MetsReglageAgent(Cle(application), QString::number(etat));
    return true;
}
