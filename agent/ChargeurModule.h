#pragma once
// The connector module, loaded with dlopen for as long as this object lives. The
// objects that the module builds (integrations, steps, directives) hold its code:
// every one of them must be released before this object goes.

#include "Exports.h"

#include <QString>

class ChargeurModule {
public:
    // Throws ErreurAgent (exit code 2), with dlerror's text, when the file cannot be
    // loaded (absent, not a library, a library of its own missing) or lacks an export.
    explicit ChargeurModule(const QString& chemin);
    ~ChargeurModule();
    ChargeurModule(const ChargeurModule&) = delete;
    ChargeurModule& operator=(const ChargeurModule&) = delete;

    // The module beside the running program.
    static QString CheminParDefaut();

    FonctionListeIntegrations DonneListeIntegrationsLogiciels() const { return listeIntegrations; }
    FonctionListeIntegrations DonneListeDiagnosticsIntegrations() const { return listeDiagnostics; }
    FonctionReglagesConnecteur DonneReglagesConnecteur() const { return reglages; }

private:
    void* Symbole(const char* nom) const;

    QString chemin;
    void* poignee = nullptr;
    FonctionListeIntegrations listeIntegrations = nullptr;
    FonctionListeIntegrations listeDiagnostics = nullptr;
    FonctionReglagesConnecteur reglages = nullptr;
};
