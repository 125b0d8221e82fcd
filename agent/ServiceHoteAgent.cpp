#include "ServiceHoteAgent.h"

#include "MessagesAuxiliaire.h"

ServiceHoteAgent::ServiceHoteAgent(const ParametresAuxiliaire& parametres, std::ostream& erreurs_)
    : auxiliaire(parametres, erreurs_), erreurs(erreurs_) {}

UniChaine ServiceHoteAgent::DonneNomAgent() {
    return "Vireline";
}

UniChaine ServiceHoteAgent::DonneVersionAgent() {
    return "11.0";
}

bool ServiceHoteAgent::TraiteDemande(const UniChaine& demande, void*) {
    erreurs << "Demande du module non prise en charge : " << demande << '\n';
    return false;
}

std::string ServiceHoteAgent::TraiteRequete(const std::string& requete) {
    const nlohmann::json message = nlohmann::json::parse(requete, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        erreurs << "Requête refusée, ce n’est pas un objet JSON : " << MessagesAuxiliaire::Extrait(requete)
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
    return !reponse.empty() && MessagesAuxiliaire::Resultat(nlohmann::json::parse(reponse));
}

std::string ServiceHoteAgent::Transmet(const nlohmann::json& message) {
    const std::string reponse = auxiliaire.Echange(message.dump());
    if (reponse.empty())
        return {};
    const nlohmann::json lue = nlohmann::json::parse(reponse, nullptr, false);
    if (lue.is_discarded() || !lue.is_object()) {
        erreurs << "Auxiliaire élevé : réponse illisible : " << MessagesAuxiliaire::Extrait(reponse) << '\n';
        return {};
    }
    const std::string erreur = MessagesAuxiliaire::Erreur(lue);
    if (!erreur.empty())
        erreurs << "Auxiliaire élevé : " << erreur << '\n';
    return reponse;
}
