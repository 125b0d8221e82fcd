/*
 * Implements the host service by forwarding JSON messages to the elevated helper held in
 * ClientAuxiliaireEleve, and reports problems on the error stream given at construction.
 * TraiteRequete and EffectuePrerequis both go through Transmet. Transmet sends the serialized
 * message and hands the reply back as text only once that reply parses as a JSON object.
 */
#include "ServiceHoteAgent.h"

#include "MessagesAuxiliaire.h"
#include "TexteAgent.h"
#include "VersionAgent.h"

ServiceHoteAgent::ServiceHoteAgent(const ParametresAuxiliaire& parametres, std::ostream& erreurs_)
    : auxiliaire(parametres, erreurs_), erreurs(erreurs_) {}

UniChaine ServiceHoteAgent::DonneNomAgent() {
    return "Vireline";
}

UniChaine ServiceHoteAgent::DonneVersionAgent() {
    return kVersionAgent;
}

bool ServiceHoteAgent::TraiteDemande(const UniChaine& demande, void*) {
    erreurs
        << TexteAgent("Demande du module non prise en charge : %1").arg(demande.DonneQString()).toStdString()
        << '\n';
    return false;
}

std::string ServiceHoteAgent::TraiteRequete(const std::string& requete) {
    // Parsing with exceptions off turns malformed text into a discarded value instead of throwing,
    // which the check below catches.
    const nlohmann::json message = nlohmann::json::parse(requete, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        erreurs << TexteAgent("Requête refusée, ce n’est pas un objet JSON : %1")
                       .arg(QString::fromStdString(MessagesAuxiliaire::Extrait(requete)))
                       .toStdString()
                << '\n';
        return MessagesAuxiliaire::Reponse(false).dump();
    }
    return Transmet(message);
}

bool ServiceHoteAgent::DemarreAuxiliaire() {
    return auxiliaire.Demarre();
}

bool ServiceHoteAgent::EffectuePrerequis(const UniChaine& identifiant, bool ajout) {
    const std::string reponse = Transmet(MessagesAuxiliaire::DemandePrerequis(identifiant, ajout));
    // Transmet returns either empty or a reply already checked to be a JSON object, so this
    // throwing parse never sees malformed text.
    return !reponse.empty() && MessagesAuxiliaire::Resultat(nlohmann::json::parse(reponse));
}

std::string ServiceHoteAgent::Transmet(const nlohmann::json& message) {
    const std::string reponse = auxiliaire.Echange(message.dump());
    if (reponse.empty())
        return {};
    const nlohmann::json lue = nlohmann::json::parse(reponse, nullptr, false);
    if (lue.is_discarded() || !lue.is_object()) {
        erreurs << TexteAgent("Auxiliaire élevé : réponse illisible : %1")
                       .arg(QString::fromStdString(MessagesAuxiliaire::Extrait(reponse)))
                       .toStdString()
                << '\n';
        return {};
    }
    const std::string erreur = MessagesAuxiliaire::Erreur(lue);
    // An error reported by the helper is only logged; the reply is still returned so the caller
    // can read its result.
    if (!erreur.empty())
        erreurs << TexteAgent("Auxiliaire élevé : %1").arg(QString::fromStdString(erreur)).toStdString()
                << '\n';
    return reponse;
}
