#pragma once
// A fixture whose tests run Debian's real Thunderbird on a profile of the test's
// machine: skipped when thunderbird is not installed, failed then under CI.

#include "IntegrationThunderbirdWin.h"
#include "ThunderbirdReel.h"

#include <QByteArray>
#include <gtest/gtest.h>

template <typename Machine> class AvecThunderbirdReel : public Machine {
protected:
    static constexpr const char* kProfil = "essai.default-release";
    // The connector's button on the compose toolbar.
    static constexpr const char* kBouton = "connecteur-thunderbird_brevalto_com-composeAction-toolbarbutton";
    // What the module needs to see a profile; Thunderbird takes it for a list of
    // an older schema and rebuilds it.
    static constexpr const char* kListeAvantThunderbird = R"({"schemaVersion":0,"addons":[]})";

    void SetUp() override {
        Machine::SetUp();
        if (!ThunderbirdReel::Programme().isEmpty())
            return;
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "thunderbird n’est pas installé, et CI exige ces tests (scripts/prepare client-reel)";
        GTEST_SKIP() << "thunderbird n’est pas installé : scripts/prepare client-reel l’installe";
    }

    // The Thunderbird profile of the machine, ready for the real client (ThunderbirdReel::PrepareProfil).
    UniChemin AjouteProfilReel(bool activationAutomatique, quint16 portMarionette = 0) const {
        const UniChemin profil =
            this->AjouteProfil(this->kProfilsThunderbird, kProfil, QByteArray(kListeAvantThunderbird));
        ThunderbirdReel::PrepareProfil(this->Hote(profil), activationAutomatique, portMarionette);
        return profil;
    }

    // The add-on's state and its button as the module's verifications read them.
    static eEtatConnecteur Etat() {
        return IntegrationThunderbirdWin("Thunderbird.Multiversions.x86", nullptr).DonneEtatConnecteur();
    }
    static bool Visible() {
        return IntegrationThunderbirdWin("Thunderbird.Multiversions.x86", nullptr).ConnecteurEstVisible();
    }
};
