#include "AuxiliaireEleve.h"

#include "JournalAbs.h"
#include "MessagesAuxiliaire.h"
#include "PseudoPrefsVireline.h"
#include "TexteAgent.h"

#include <QRegularExpression>

using namespace MessagesAuxiliaire;

namespace {

void Journalise(const std::string& texte) {
    PreteBoiteNoire().EcritLigne(UniChaine("Auxiliaire élevé : " + texte));
}

QString Remplis(const QString& raison, const std::string& premier, const std::string& second) {
    const QString a = QString::fromStdString(premier);
    return raison.contains(QLatin1String("%2")) ? raison.arg(a, QString::fromStdString(second))
                                                : raison.arg(a);
}

// Journaled in French, as the whole journal is; answered in the agent's language.
nlohmann::json Refus(const char* raison, const std::string& premier, const std::string& second = {}) {
    Journalise(Remplis(QString::fromUtf8(raison), premier, second).toStdString());
    return Reponse(false, Remplis(TexteAgent(raison), premier, second).toStdString());
}

} // namespace

AuxiliaireEleve::AuxiliaireEleve(const CatalogueIntegrations& integrations_) : integrations(integrations_) {}

void AuxiliaireEleve::Sers(std::istream& entree, std::ostream& sortie) {
    // An answer that cannot be written ends the helper: the agent sees its end at
    // once, instead of waiting for a reply that will never come.
    if (!(sortie << kPret << std::endl))
        return;
    std::string ligne;
    while (std::getline(entree, ligne)) {
        if (!(sortie << Traite(ligne).dump() << std::endl)) {
            Journalise("réponse impossible à transmettre ; l’auxiliaire s’arrête");
            return;
        }
    }
}

nlohmann::json AuxiliaireEleve::Traite(const std::string& ligne) {
    const nlohmann::json requete = nlohmann::json::parse(ligne, nullptr, false);
    if (requete.is_discarded())
        return Refus(A_TRADUIRE("requête illisible, ce n’est pas du JSON : %1"), Extrait(ligne));
    if (!requete.is_object())
        return Refus(A_TRADUIRE("requête refusée, ce n’est pas un objet JSON : %1"), Extrait(ligne));
    const std::string message = Chaine(requete, "message").value_or(std::string());
    try {
        if (message == kEffectueEtape) {
            const auto idEtape = Chaine(requete, "IdEtape");
            if (!idEtape || Chaine(requete, "typeMessage") != std::optional<std::string>("requete"))
                return Refus(A_TRADUIRE("requête d’étape mal formée : %1"), Extrait(ligne));
            return EffectueEtape(*idEtape);
        }
        if (message == kInstallePrerequis || message == kDesinstallePrerequis) {
            const auto identifiant = Chaine(requete, "identifiant");
            const auto integration =
                identifiant ? integrations.TrouveParIdentifiant(UniChaine(*identifiant)) : nullptr;
            if (!integration)
                return Refus(A_TRADUIRE("intégration inconnue : %1"), Extrait(ligne));
            return EffectuePrerequis(*integration, message == kInstallePrerequis);
        }
    } catch (const std::exception& e) {
        return Refus(A_TRADUIRE("la requête %1 a échoué : %2"), Extrait(ligne), e.what());
    }
    return Refus(A_TRADUIRE("requête inconnue : %1"), Extrait(ligne));
}

nlohmann::json AuxiliaireEleve::EffectueEtape(const std::string& idEtape) {
    const UniChaine id(idEtape);
    if (const auto etape = TrouveEtapeVisible(id)) {
        const bool reussie = etape->EffectueEtape();
        Journalise("étape " + idEtape + (reussie ? " effectuée" : " inachevée"));
        return Reponse(reussie);
    }
    // A hidden step is a prerequisite: it runs with its integration's batch.
    static const QRegularExpression etapeCachee(QStringLiteral("^\\.(Ajout|Retrait)\\.\\d+$"));
    for (const auto& integration : integrations.Elements()) {
        const QString prefixe = integration->DonneIdentifiant().DonneQString();
        const QString reste = id.DonneQString().mid(prefixe.size());
        const QRegularExpressionMatch correspondance = etapeCachee.match(reste);
        if (id.DonneQString().startsWith(prefixe) && correspondance.hasMatch())
            return EffectuePrerequisDemandes(*integration,
                                             correspondance.captured(1) == QLatin1String("Ajout"));
    }
    return Refus(A_TRADUIRE("étape inconnue : %1"), Extrait(idEtape));
}

nlohmann::json AuxiliaireEleve::EffectuePrerequis(IIntegrationLogiciel& integration, bool ajout) {
    bool reussis = ajout ? integration.InstallePrerequis() : integration.DesinstallePrerequis();
    // A marker this helper could not set, even while it built its integrations,
    // may have made the module skip the work: the stand-in journaled the cause,
    // which the agent shows.
    reussis = reussis && PseudoPrefsVireline::EcrituresRefusees() == 0;
    Journalise(std::string(ajout ? "prérequis d’ajout de " : "prérequis de retrait de ") +
               integration.DonneIdentifiant().PreteCString() + (reussis ? " effectués" : " inachevés"));
    return Reponse(reussis);
}

// The run that sent a hidden step's request holds the integration's "in
// progress" marker, which would make the batch abandon the integration: the
// marker is handed over for the batch's length, then given back.
nlohmann::json AuxiliaireEleve::EffectuePrerequisDemandes(IIntegrationLogiciel& integration, bool ajout) {
    if (!ajout)
        return EffectuePrerequis(integration, false);
    const std::string marqueur = "zarozezs." + integration.DonneIdentifiant().PreteCString() + ".IC";
    const bool enCours = PseudoPrefsVireline::DonneValeurPrefBooleen(marqueur, false);
    if (!PseudoPrefsVireline::EcrisValeurPrefBooleen(marqueur, false))
        return Reponse(false);
    const nlohmann::json reponse = EffectuePrerequis(integration, true);
    if (!PseudoPrefsVireline::EcrisValeurPrefBooleen(marqueur, enCours))
        return Reponse(false);
    return reponse;
}

std::shared_ptr<IEtapeIntegration> AuxiliaireEleve::TrouveEtapeVisible(const UniChaine& idEtape) const {
    for (const auto& integration : integrations.Elements()) {
        for (const bool ajout : {true, false}) {
            ListeEtapes etapes;
            ajout ? integration->DonneEtapesAjout(etapes) : integration->DonneEtapesSuppression(etapes);
            for (const auto& etape : etapes) {
                if (etape && etape->DonneIdEtape() == idEtape)
                    return etape;
            }
        }
    }
    return nullptr;
}
