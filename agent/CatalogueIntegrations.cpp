/*
 * Owns the list that a module export fills and frees it when destroyed. Elements copies the
 * non-null shared pointers in list order, and each lookup scans that copy, so every call walks the
 * whole list again.
 */
#include "CatalogueIntegrations.h"

#include <QStringList>

CatalogueIntegrations::CatalogueIntegrations(FonctionListeIntegrations fonction, ServiceHote* service) {
    try {
        // If the export throws, the partly filled list is freed before the exception goes on. This
        // is needed because the destructor does not run for a constructor that throws.
        fonction(liste, service);
    } catch (...) {
        VideListeIntegrations(liste);
        throw;
    }
}

CatalogueIntegrations::~CatalogueIntegrations() {
    VideListeIntegrations(liste);
}

std::vector<std::shared_ptr<IIntegrationLogiciel>> CatalogueIntegrations::Elements() const {
    std::vector<std::shared_ptr<IIntegrationLogiciel>> elements;
    for (const NoeudListeIntegrations* noeud = liste.premier; noeud != nullptr; noeud = noeud->suivant) {
        // Nodes without an element are skipped.
        if (noeud->element)
            elements.push_back(noeud->element);
    }
    return elements;
}

std::shared_ptr<IIntegrationLogiciel> CatalogueIntegrations::Trouve(const QString& application) const {
    for (const auto& integration : Elements()) {
        // The comparison ignores case. With duplicate names, the first one in list order wins.
        if (integration->DonneNomApplication().DonneQString().compare(application, Qt::CaseInsensitive) == 0)
            return integration;
    }
    return nullptr;
}

std::shared_ptr<IIntegrationLogiciel>
CatalogueIntegrations::TrouveParIdentifiant(const UniChaine& identifiant) const {
    for (const auto& integration : Elements()) {
        if (integration->DonneIdentifiant() == identifiant)
            return integration;
    }
    return nullptr;
}

QString CatalogueIntegrations::NomsApplications() const {
    QStringList noms;
    for (const auto& integration : Elements())
        noms << integration->DonneNomApplication().DonneQString();
    // The names are joined with ", ", so two applications a and b give "a, b".
    return noms.join(QStringLiteral(", "));
}
