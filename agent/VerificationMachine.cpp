#include "VerificationMachine.h"

#include "Bureau.h"
#include "ErreurAgent.h"
#include "JournalAbs.h"
#include "PseudoPrefsVireline.h"
#include "ReglagesMachine.h"
#include "RoutinesProcessus.h"
#include "Ruche.h"

namespace VerificationMachine {

namespace {

void VerifieRuche(Ruche::Racine racine) {
    std::shared_ptr<const CleRegistre> cles;
    if (Ruche::Lis(racine, cles) != ERROR_SUCCESS)
        throw ErreurAgent(("fichier de registre illisible : " + Ruche::Fichier(racine) +
                           " ; la machine est laissée telle quelle")
                              .toStdString());
}

void Refuse(const QString& probleme) {
    if (!probleme.isEmpty())
        throw ErreurAgent(
            ("fichier illisible : " + probleme + " ; la machine est laissée telle quelle").toStdString());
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
        throw ErreurAgent("les marqueurs d’exécution ne peuvent pas être enregistrés : " + probleme +
                          " ; sans eux, une exécution interrompue passerait inaperçue : rien n’est changé");
}

} // namespace VerificationMachine
