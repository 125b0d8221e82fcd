#pragma once
// The files of a Thunderbird profile that has been used for a while, at the
// sizes measured on real machines: an add-on list of about 60 add-ons (157 KB)
// and a toolbar store of about 20 KB.

#include <QByteArray>

class ContenusProfil {
public:
    static constexpr const char* kIdConnecteur = "connecteur-thunderbird@brevalto.com";

    // "extensions.json"; the connector is listed, enabled, when `connecteurActif`.
    static QByteArray ExtensionsJson(int graine, bool connecteurActif);
    // "xulstore.json"; the connector's button is on the compose toolbar when `bouton`.
    static QByteArray XulstoreJson(bool bouton);
};
