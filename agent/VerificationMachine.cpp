#include "VerificationMachine.h"

#include "ErreurAgent.h"
#include "FichierJsonPartage.h"
#include "Machine.h"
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

void VerifieJson(const QString& cheminHote, const QString& description) {
    const FichierJsonPartage fichier(cheminHote, description, [](const nlohmann::json& document) {
        return document.is_object() ? QString() : QStringLiteral("le document n’est pas un objet JSON");
    });
    if (!fichier.Lis())
        throw ErreurAgent(
            ("fichier illisible : " + cheminHote + " ; la machine est laissée telle quelle").toStdString());
}

} // namespace

void Verifie() {
    VerifieRuche(Ruche::MachineLocale);
    VerifieRuche(Ruche::UtilisateurCourant);
    VerifieJson(Machine::DossierAgent() + QStringLiteral("/pseudoprefs.json"),
                QStringLiteral("Pseudo-préférences"));
    VerifieJson(Machine::Dossier() + QStringLiteral("/bureau.json"), QStringLiteral("Bureau"));
    VerifieJson(Machine::Dossier() + QStringLiteral("/programmes.json"), QStringLiteral("Programmes"));
}

} // namespace VerificationMachine
