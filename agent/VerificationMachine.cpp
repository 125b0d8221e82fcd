#include "VerificationMachine.h"

#include "Bureau.h"
#include "ErreurAgent.h"
#include "JournalAbs.h"
#include "PseudoPrefsVireline.h"
#include "ReglagesMachine.h"
#include "RoutinesProcessus.h"
#include "Ruche.h"
#include "TexteAgent.h"

namespace VerificationMachine {

namespace {

void VerifieRuche(Ruche::Racine racine) {
    std::shared_ptr<const CleRegistre> cles;
    if (Ruche::Lis(racine, cles) != ERROR_SUCCESS)
        throw ErreurAgent(
            TexteAgent("fichier de registre illisible : %1 ; la machine est laissée telle quelle")
                .arg(Ruche::Fichier(racine))
                .toStdString());
}

void Refuse(const QString& probleme) {
    if (!probleme.isEmpty())
        throw ErreurAgent(TexteAgent("fichier illisible : %1 ; la machine est laissée telle quelle")
                              .arg(probleme)
                              .toStdString());
}

} // namespace

void Verifie() {
    VerifieRuche(Ruche::MachineLocale);
    VerifieRuche(Ruche::UtilisateurCourant);
    Refuse(QString::fromStdString(PseudoPrefsVireline::VerifieStockage(false)));
    Refuse(Bureau::VerifieFichier());
    Refuse(RoutinesProcessus::VerifieFichier());
    Refuse(ReglagesMachine::VerifieFichiers());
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

} // namespace VerificationMachine
