/*
 * Tests the identity and small services of an integration. These cover splitting the identifier
 * into application, version and architecture, display names, texts kept for the agent, and
 * forwarding to a host service. They also cover the agent's integration preference, the lists of
 * visible steps, the executable's icon, and launching the client only when it is not running.
 * ServiceEnregistreur records what the integration forwards so the test can compare it. Launching
 * uses a shell command registered for the executable's path that appends a line to a file each
 * time it starts.
 */
#include "ImageCommune.h"
#include "IntegrationDeTest.h"
#include "MachineDeTest.h"
#include "ReglagesMachine.h"
#include "ReseauIniVireline.h"
#include "RoutinesProcessus.h"
#include "ServiceHote.h"
#include "TemoinLancements.h"

#include <QFile>
#include <QPixmap>

namespace {

class TestsIdentite : public MachineDeTest {};

// The identifier splits on dots. A numeric version sets numeroVersion and versionPrecise, while
// "Multiversions" gives 0 and an imprecise version. Only x86_64 sets logiciel64Bits to 1, not
// arm64. Missing parts come out empty, and a lone application name still counts as a precise
// version. Nothing is present right after construction.
TEST_F(TestsIdentite, LIdentifiantDonneApplicationVersionEtArchitecture) {
    struct Cas {
        const char* identifiant;
        const char* application;
        const char* version;
        std::uint32_t numeroVersion;
        bool versionPrecise;
        std::uint32_t logiciel64Bits;
        const char* architecture;
        bool versionIndefinie;
    };
    const Cas cas[] = {
        {"Thunderbird.Multiversions.x86", "Thunderbird", "Multiversions", 0, false, 0, "x86", false},
        {"Postbox.7.x86_64", "Postbox", "7", 7, true, 1, "x86_64", false},
        {"Thunderbird.VersionIndefinie.x86", "Thunderbird", "VersionIndefinie", 0, true, 0, "x86", true},
        {"Postbox.7", "Postbox", "7", 7, true, 0, "", false},
        {"Thunderbird.78.arm64", "Thunderbird", "78", 78, true, 0, "arm64", false},
        {"Thunderbird", "Thunderbird", "", 0, true, 0, "", false},
    };
    for (const Cas& c : cas) {
        IntegrationDeTest integration(c.identifiant, nullptr);
        EXPECT_EQ(integration.DonneIdentifiant(), UniChaine(c.identifiant));
        EXPECT_EQ(integration.DonneNomApplication(), UniChaine(c.application)) << c.identifiant;
        EXPECT_EQ(integration.DonneNomLogiciel(), UniChaine(c.application)) << c.identifiant;
        EXPECT_EQ(integration.version, UniChaine(c.version)) << c.identifiant;
        EXPECT_EQ(integration.DonneVersionLogiciel(), UniChaine(c.version)) << c.identifiant;
        EXPECT_EQ(integration.numeroVersion, c.numeroVersion) << c.identifiant;
        EXPECT_EQ(integration.versionPrecise, c.versionPrecise) << c.identifiant;
        EXPECT_EQ(integration.logiciel64Bits, c.logiciel64Bits) << c.identifiant;
        EXPECT_EQ(integration.architecture, UniChaine(c.architecture)) << c.identifiant;
        EXPECT_EQ(integration.EstVersionIndefinie(), c.versionIndefinie) << c.identifiant;
        EXPECT_FALSE(integration.LogicielEstPresent());
    }
}

TEST_F(TestsIdentite, NomAffichageEtEdition) {
    IntegrationDeTest generale("Vireline.Multiversions.x86", nullptr);
    // The general integration's display name is localized; 3 switches it to English.
    EXPECT_EQ(generale.DonneNomAffichage(), UniChaine("Général"));
    ReglagesMachine::MetsLangue(3);
    EXPECT_EQ(generale.DonneNomAffichage(), UniChaine("General"));

    IntegrationDeTest thunderbird("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_EQ(thunderbird.DonneNomAffichage(), UniChaine("Thunderbird"));
    thunderbird.editionLogiciel = "ESR";
    // The edition is appended after a space to both the name and the display name.
    EXPECT_EQ(thunderbird.DonneNomLogicielAvecEdition(), UniChaine("Thunderbird ESR"));
    EXPECT_EQ(thunderbird.DonneNomAffichage(), UniChaine("Thunderbird ESR"));
    thunderbird.MetsVersionIndefinie();
    EXPECT_TRUE(thunderbird.EstVersionIndefinie());
}

// The type decides the diagnostic's agent settings (TestsDiagnostic); these are
// only read back by the agent.
TEST_F(TestsIdentite, TextesGardesPourLAgent) {
    IntegrationDeTest integration("Thunderbird.Multiversions.x86", nullptr);
    integration.AssigneTexteHote("hôte");
    EXPECT_EQ(integration.DonneTexteHote(), UniChaine("hôte"));
    EXPECT_TRUE(integration.DonneTexteOptionnelA().EstVide());
    EXPECT_TRUE(integration.DonneTexteOptionnelB().EstVide());
    EXPECT_FALSE(integration.EstOptionActivee());
    EXPECT_TRUE(integration.EstDisponible());

    // The abandon text lasts as long as the abandonment.
    integration.AssigneTexteAbandon("abandon");
    integration.MetsIntegrationAbandonnee(true);
    EXPECT_EQ(integration.DonneTexteAbandon(), UniChaine("abandon"));
    integration.MetsIntegrationAbandonnee(false);
    EXPECT_TRUE(integration.DonneTexteAbandon().EstVide());

    // Available only once at least one diagnostic step exists.
    EXPECT_FALSE(integration.DiagnosticEstDisponible());
    integration.DonneEtapesDiagnostic().push_back(std::make_shared<EtapeDeTest>(&integration, Visible));
    EXPECT_TRUE(integration.DiagnosticEstDisponible());
}

class ServiceEnregistreur : public ServiceHote {
public:
    UniChaine DonneNomAgent() override { return "agent"; }
    UniChaine DonneVersionAgent() override { return "1"; }
    bool TraiteDemande(const UniChaine& demande_, void* donnees_) override {
        demande = demande_;
        donnees = donnees_;
        return true;
    }
    std::string TraiteRequete(const std::string& requete_) override {
        requete = requete_;
        return "réponse";
    }
    UniChaine demande;
    void* donnees = nullptr;
    std::string requete;
};

TEST_F(TestsIdentite, LeServiceHoteRecoitCeQuOnLuiTransmet) {
    ServiceEnregistreur service;
    IntegrationDeTest integration("Thunderbird.Multiversions.x86", &service);
    int donnees = 0;
    // Both calls go straight to the service and hand back its answer.
    EXPECT_TRUE(integration.TransmetAuServiceHote("demande", &donnees));
    EXPECT_EQ(service.demande, UniChaine("demande"));
    EXPECT_EQ(service.donnees, &donnees);
    EXPECT_EQ(integration.EnvoieRequete("{\"a\":1}"), "réponse");
    EXPECT_EQ(service.requete, "{\"a\":1}");

    IntegrationDeTest sansService("Thunderbird.Multiversions.x86", nullptr);
    // Without a service, forwarding returns false and a request returns an empty string.
    EXPECT_FALSE(sansService.TransmetAuServiceHote("demande", &donnees));
    EXPECT_EQ(sansService.EnvoieRequete("{}"), "");
}

TEST_F(TestsIdentite, PreferenceDIntegrationDeLAgent) {
    IntegrationDeTest integration("Thunderbird.Multiversions.x86", nullptr);
    // -1 before the agent's network settings exist; once Instance(true) gives an instance it reads
    // Indefini until set for the application's name.
    EXPECT_EQ(integration.DonnePreferenceIntegration(), -1);
    ReseauIni* reseau = ReseauIniVireline::Instance(true);
    ASSERT_NE(reseau, nullptr);
    EXPECT_EQ(integration.DonnePreferenceIntegration(), ReseauIni::Indefini);
    reseau->MetsPreferenceIntegrationZarozez("Thunderbird", ReseauIni::Active);
    EXPECT_EQ(integration.DonnePreferenceIntegration(), ReseauIni::Active);
}

TEST_F(TestsIdentite, EtapesVisiblesListeesSeulement) {
    IntegrationDeTest integration("Thunderbird.Multiversions.x86", nullptr);
    auto visible = AjouteEtape(integration, Visible | Ajout);
    AjouteEtape(integration, Prerequis | Ajout);
    auto retrait = AjouteEtape(integration, Visible);
    ListeEtapes etapes = {retrait};
    // The list is overwritten, dropping retrait: adding lists visible add steps only, excluding
    // prerequisites, and removal lists visible steps without Ajout.
    integration.DonneEtapesAjout(etapes);
    EXPECT_EQ(etapes, ListeEtapes{visible});
    integration.DonneEtapesSuppression(etapes);
    EXPECT_EQ(etapes, ListeEtapes{retrait});
}

TEST_F(TestsIdentite, IconeDeLExecutable) {
    CopieDonnee(Binaire("pe/thunderbird.exe"), "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe");
    CopieDonnee(Binaire("pe/thunderbird78.exe"), "C:\\Ancien\\thunderbird.exe");
    IntegrationDeTest integration("Thunderbird.Multiversions.x86", nullptr);
    ImageCommune image;
    QPixmap avant(5, 5);
    avant.fill(Qt::red);
    image.Prends(avant);
    integration.DonneIcone(image);
    // With no location, no executable is found and the image keeps its content.
    EXPECT_EQ(image.DonnePixmap().toImage(), avant.toImage()) << "no location, no executable: untouched";

    integration.emplacementLogiciel = "C:\\Program Files\\Mozilla Thunderbird";
    integration.InitialiseNomExecutable();
    integration.DonneIcone(image);
    // The version-91 binary yields a 32 by 32 icon.
    EXPECT_EQ(image.DonnePixmap().size(), QSize(32, 32));

    // The executable name set earlier is reused when only the location changes; the version-78
    // binary has no icon and empties the image.
    integration.emplacementLogiciel = "C:\\Ancien";
    integration.DonneIcone(image);
    EXPECT_TRUE(image.EstVide()) << "an executable without icon gives an empty pixmap";
}

// The client is started only when it does not run yet: here a program that
// writes one line each time it starts.
TEST_F(TestsIdentite, LeLogicielNEstLanceQueSIlNeTournePas) {
    const QString marque = Racine() + "/lancements";
    // Registered under an upper-case path yet still reached by the integration's lower-case one;
    // the file path is passed to the script as its first argument.
    ASSERT_TRUE(RoutinesProcessus::MetsProgramme("C:\\Program Files\\Mozilla Thunderbird\\THUNDERBIRD.EXE",
                                                 {"/bin/sh", "-c", "echo lancé >> \"$1\"", "sh", marque}));
    IntegrationDeTest integration("Thunderbird.Multiversions.x86", nullptr);
    integration.emplacementLogiciel = "C:\\Program Files\\Mozilla Thunderbird";
    integration.InitialiseNomExecutable();
    // Only the false pass launches, so the file must hold exactly one line.
    for (bool enExecution : {true, false, true}) {
        integration.enExecution = enExecution;
        TemoinLancements temoin;
        integration.LanceLogiciel();
        ASSERT_TRUE(temoin.AttendsLaFin());
    }
    QFile lancements(marque);
    ASSERT_TRUE(lancements.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(lancements.readAll()), "lancé\n");
}

} // namespace
