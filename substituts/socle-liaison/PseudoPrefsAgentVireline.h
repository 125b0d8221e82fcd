#pragma once
// The agent's own settings that the module reports in its diagnostic. They live in
// the agent's settings file ([agent] of <machine>/agent/reglages.ini) as
//   correctionAutomatique=1       correction before the mail is sent
//   detectionPiecesManquantes=1   detection of forgotten attachments
// "1" or "true" turns a setting on; anything else, or nothing, leaves it off.

class PseudoPrefsAgentVireline {
public:
    static bool CorrectionAutomatiqueEstActivee();
    static bool DetectionPiecesManquantesEstActivee();

    static void MetsCorrectionAutomatique(bool activee);
    static void MetsDetectionPiecesManquantes(bool activee);
};
