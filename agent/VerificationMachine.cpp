/*
 * Checks the machine's shared files in a fixed order and throws ErreurAgent at the first one that
 * cannot be read. When a sound copy of that file exists, the hint from
 * RestaurationMachine::Conseil is added to the message. The marker checks are separate.
 * VerifieMarqueurs has the PseudoPrefsVireline store write and read back, and
 * VerifieMarqueursEcrits looks at that store's count of refused writes.
 */
#include "VerificationMachine.h"

#include "Bureau.h"
#include "ErreurAgent.h"
#include "JournalAbs.h"
#include "PseudoPrefsVireline.h"
#include "ReglagesMachine.h"
#include "RestaurationMachine.h"
#include "RoutinesProcessus.h"
#include "Ruche.h"
#include "TexteAgent.h"

namespace VerificationMachine {

namespace {

// The refusal, and how to bring the file back when a sound copy of it is kept.
[[noreturn]] void RefuseAvecConseil(QString texte, const QString& fichier) {
    // Conseil returns empty for a path it does not know, so a file without a restorable store, or
    // an empty path, gets no hint.
    if (const QString conseil = RestaurationMachine::Conseil(fichier); !conseil.isEmpty())
        texte += QLatin1Char('\n') + conseil;
    throw ErreurAgent(texte.toStdString());
}

void VerifieRuche(Ruche::Racine racine) {
    std::shared_ptr<const CleRegistre> cles;
    if (Ruche::Lis(racine, cles) != ERROR_SUCCESS)
        RefuseAvecConseil(
            TexteAgent("fichier de registre illisible : %1 ; la machine est laissée telle quelle")
                .arg(Ruche::Fichier(racine)),
            Ruche::Fichier(racine));
}

// An empty problem string means the file passed, so this returns without throwing; the default
// empty path gives no hint.
void Refuse(const QString& probleme, const QString& fichier = {}) {
    if (!probleme.isEmpty())
        RefuseAvecConseil(
            TexteAgent("fichier illisible : %1 ; la machine est laissée telle quelle").arg(probleme),
            fichier);
}

} // namespace

void Verifie() {
    VerifieRuche(Ruche::MachineLocale);
    VerifieRuche(Ruche::UtilisateurCourant);
    Refuse(QString::fromStdString(PseudoPrefsVireline::VerifieStockage(false)),
           PseudoPrefsVireline::Fichier());
    Refuse(Bureau::VerifieFichier(), Bureau::Fichier());
    Refuse(RoutinesProcessus::VerifieFichier());
    Refuse(ReglagesMachine::VerifieFichiers(), ReglagesMachine::Fichier());
    Refuse(Journal::VerifieFichier());
}

void VerifieMarqueurs() {
    const std::string probleme = PseudoPrefsVireline::VerifieStockage(true);
    if (!probleme.empty())
        throw ErreurAgent(
            TexteAgent("les marqueurs d’exécution ne peuvent pas être enregistrés : %1 ; sans eux, "
                       "une exécution interrompue passerait inaperçue : rien n’est changé")
                .arg(QString::fromStdString(probleme))
                .toStdString());
}

void VerifieMarqueursEcrits() {
    // Any refused write in this process counts, not just the latest; the cause shown is the
    // store's last error.
    if (PseudoPrefsVireline::EcrituresRefusees() == 0)
        return;
    throw ErreurAgent(TexteAgent("un marqueur d’exécution n’a pas pu être enregistré : %1 ; la commande "
                                 "s’arrête là")
                          .arg(QString::fromStdString(PseudoPrefsVireline::DerniereErreur()))
                          .toStdString());
}

} // namespace VerificationMachine
