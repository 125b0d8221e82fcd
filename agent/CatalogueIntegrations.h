#pragma once
// The integrations that one list export of the module gives, held as the agent
// holds them: a list whose nodes the agent frees, each with a shared pointer.

#include "Exports.h"
#include "IIntegrationLogiciel.h"

#include <QString>
#include <memory>
#include <vector>

class CatalogueIntegrations {
public:
    // Calls the export. When it throws, the elements already appended are released
    // and the exception goes on.
    CatalogueIntegrations(FonctionListeIntegrations fonction, ServiceHote* service);
    // Releases every element and frees the nodes; the module must still be loaded.
    ~CatalogueIntegrations();
    CatalogueIntegrations(const CatalogueIntegrations&) = delete;
    CatalogueIntegrations& operator=(const CatalogueIntegrations&) = delete;

    // In list order.
    std::vector<std::shared_ptr<IIntegrationLogiciel>> Elements() const;
    // The integration whose application name (DonneNomApplication) is `application`,
    // ignoring case; null when there is none.
    std::shared_ptr<IIntegrationLogiciel> Trouve(const QString& application) const;
    // The integration of that identifier; null when there is none.
    std::shared_ptr<IIntegrationLogiciel> TrouveParIdentifiant(const UniChaine& identifiant) const;
    // The application names, in list order, for messages.
    QString NomsApplications() const;

private:
    ListeIntegrations liste;
};
