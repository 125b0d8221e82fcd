/*
 * Reads and writes two agent settings through ReglagesMachine, each under a fixed key. A value
 * read is turned into on or off, and a value written is always "1" or "0".
 */
#include "PseudoPrefsAgentVireline.h"

#include "ReglagesMachine.h"

namespace {

const QString kCorrection = QStringLiteral("correctionAutomatique");
const QString kDetection = QStringLiteral("detectionPiecesManquantes");

bool EstActive(const QString& cle) {
    const QString valeur = ReglagesMachine::DonneReglageAgent(cle).trimmed();
    // Spaces are trimmed and case is ignored, so " 1 " and "TRUE" count as on, while "yes", "2" or
    // an empty value count as off.
    return valeur == QLatin1String("1") || valeur.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void Active(const QString& cle, bool activee) {
    // A setting saved as "true" becomes "1" once it is written through here.
    ReglagesMachine::MetsReglageAgent(cle, activee ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

bool PseudoPrefsAgentVireline::CorrectionAutomatiqueEstActivee() {
    return EstActive(kCorrection);
}

bool PseudoPrefsAgentVireline::DetectionPiecesManquantesEstActivee() {
    return EstActive(kDetection);
}

void PseudoPrefsAgentVireline::MetsCorrectionAutomatique(bool activee) {
    Active(kCorrection, activee);
}

void PseudoPrefsAgentVireline::MetsDetectionPiecesManquantes(bool activee) {
    Active(kDetection, activee);
}
