/*
 * Checks an integration's Initialise: which hooks it runs and in what order, the log it writes,
 * and the boolean markers it keeps in preferences named "zarozezs.<identifier>.<name>". The IC
 * marker is set while initialisation runs and cleared when it ends, so a process that dies partway
 * leaves it set. The next Initialise then calls no hook, sets IA and abandons. Later instances
 * abandon on IA alone until MetsIntegrationAbandonnee(false) clears both markers. An identifier
 * with an undefined version runs fewer hooks and writes neither log nor marker.
 */
#include "IntegrationDeTest.h"
#include "MachineDeTest.h"
#include "PseudoPrefsVireline.h"

#include <QProcess>
#include <algorithm>

namespace {

const char* const kIdentifiant = "Thunderbird.Multiversions.x86";

// An unwritten marker reads as false, so a fresh machine has no interrupted or abandoned
// integration.
bool Marqueur(const char* identifiant, const char* nom) {
    return PseudoPrefsVireline::DonneValeurPrefBooleen(std::string("zarozezs.") + identifiant + "." + nom,
                                                       false);
}

void MetsMarqueur(const char* identifiant, const char* nom, bool valeur) {
    PseudoPrefsVireline::EcrisValeurPrefBooleen(std::string("zarozezs.") + identifiant + "." + nom, valeur);
}

// The order in which the test integration records its hooks in appels. Entries 10 and 11 are the
// add and removal step hooks.
const std::vector<std::string> kHooksDansLOrdre = {
    "PrepareInitialisation",         "InitialiseEmplacementLogiciel", "InitialiseNomExecutable",
    "InitialiseVersionLogiciel",     "InitialisePresenceLogiciel",    "InitialiseDossierConnecteur",
    "InitialiseNomPaquetConnecteur", "InitialiseVersionIntegration",  "InitialiseVersionIntegrationInstallay",
    "InitialiseEditionLogiciel",     "InitialiseEtapesAjout",         "InitialiseEtapesSuppression",
    "InitialiseEtapesDiagnostic",    "InitialiseInfosUtilisation",
};

class TestsInitialisation : public MachineDeTest {};

TEST_F(TestsInitialisation, UnePremiereInitialisationAnnonceChaqueEtape) {
    IntegrationDeTest integration(kIdentifiant, nullptr);
    std::vector<bool> enCours;
    // Records, inside each hook, whether initialisation is reported as running; every value must
    // be true.
    integration.dansChaqueHook = [&](const std::string&) {
        enCours.push_back(integration.EstInitialisationEnCours());
    };
    integration.Initialise();

    EXPECT_EQ(integration.appels, kHooksDansLOrdre);
    EXPECT_EQ(enCours, std::vector<bool>(kHooksDansLOrdre.size(), true));
    EXPECT_FALSE(Marqueur(kIdentifiant, "IC"));
    EXPECT_FALSE(Marqueur(kIdentifiant, "IA"));
    // Absent software gets no description after "Le logiciel est absent.", and the
    // connector-folder and package-name hooks write no line. The key line ends empty because cle
    // is not set here, and the search then moves to the user's account.
    const std::vector<QString> attendu = {
        "ImplIntegrationLogiciel::Initialise - debut < Thunderbird.Multiversions.x86 >",
        "\tInitialisation de l’emplacement du logiciel",
        "\t\tLa clé de l’emplacement du logiciel : ",
        "\t\tRecherche l’emplacement du logiciel au niveau de compte de l'utilisateur",
        "\tInitialisation du nom de l’exécutable",
        "\tInitialisation de la version du logiciel",
        "\tInitialisation de la présence du logiciel",
        "\tInitialisation de la version de l’intégration",
        "\tInitialisation de la version de l’intégration installée",
        "\tInitialisation de l’édition du logiciel",
        "\tInitialisation des étapes d’ajout",
        "\tInitialisation des étapes de suppression",
        "\tInitialisation les étapes de diagnostic",
        "\tInitialisation les informations d’utilisation",
        "\tLe logiciel est absent.",
        "ImplIntegrationLogiciel::Initialise - fin < Thunderbird.Multiversions.x86 >",
    };
    EXPECT_EQ(LignesJournal(), attendu);
}

TEST_F(TestsInitialisation, UnLogicielPresentEstDecritDansLeJournal) {
    // The install path is written under WOW6432Node at machine level and the executable is copied
    // there, so the software is found present with version 91.
    MetsRegistre("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Clients\\Thunderbird", "Path",
                 "C:\\Program Files\\Mozilla Thunderbird");
    CopieDonnee(Binaire("pe/thunderbird.exe"), "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe");
    for (const char* edition : {"", "Édition 1"}) {
        IntegrationDeTest integration(kIdentifiant, nullptr);
        integration.cle = "SOFTWARE\\Clients\\Thunderbird";
        integration.dansChaqueHook = [&](const std::string& hook) {
            // The edition changes in a hook that runs after InitialiseEditionLogiciel, yet the
            // final description shows it, so that description is written after every hook has run.
            if (hook == "InitialiseEtapesAjout")
                integration.editionLogiciel = edition;
        };
        const size_t avant = LignesJournal().size();
        integration.Initialise();
        const std::vector<QString> tout = LignesJournal();
        // The log keeps the lines from earlier passes of the loop, so only the lines written by
        // this Initialise are compared.
        const std::vector<QString> lignes(tout.begin() + static_cast<long>(avant), tout.end());
        const auto presence = std::find(lignes.begin(), lignes.end(), "\tLe logiciel est présent.");
        EXPECT_EQ(std::count(lignes.begin(), presence, "\tLa version de l’exécutable : 91"), 1);
        // With cle set, the path is found at machine level, so the user-account search never
        // appears before the presence line.
        EXPECT_EQ(std::count(lignes.begin(), presence,
                             "\t\tRecherche l’emplacement du logiciel au niveau de compte de l'utilisateur"),
                  0);
        const std::vector<QString> fin(presence, lignes.end());
        std::vector<QString> attendu = {
            "\tLe logiciel est présent.",
            "\tL’emplacement du logiciel : C:\\Program Files\\Mozilla Thunderbird",
            "\tLe nom de l’exécutable : thunderbird.exe",
            "\tLa version du logiciel : 91",
            "\tL’édition du logiciel : Édition 1",
            "\tLa version de l’intégration : 3.0",
            "\tLa version de l’intégration installée : ",
            "ImplIntegrationLogiciel::Initialise - fin < Thunderbird.Multiversions.x86 >",
        };
        // An empty edition drops the edition line, which is the fifth expected line.
        if (*edition == '\0')
            attendu.erase(attendu.begin() + 4);
        EXPECT_EQ(fin, attendu) << edition;
    }
}

TEST_F(TestsInitialisation, UneInitialisationInterrompueFaitAbandonner) {
    MetsMarqueur(kIdentifiant, "IC", true);
    IntegrationDeTest integration(kIdentifiant, nullptr);
    integration.Initialise();
    // With IC found set, no hook runs, IA is set and IC is left as it was.
    EXPECT_TRUE(integration.appels.empty());
    EXPECT_TRUE(Marqueur(kIdentifiant, "IA"));
    EXPECT_TRUE(Marqueur(kIdentifiant, "IC"));
    EXPECT_TRUE(integration.EstIntegrationAbandonnee());

    // A second instance sees IA and abandons with a shorter log line, again calling no hook.
    IntegrationDeTest suivante(kIdentifiant, nullptr);
    suivante.Initialise();
    EXPECT_TRUE(suivante.appels.empty());
    const std::vector<QString> attendu = {
        "ImplIntegrationLogiciel::Initialise - debut < Thunderbird.Multiversions.x86 >",
        "\tAbandonne l’intégration, car la dernière fois, l’initialisation ne s’est pas terminée.",
        "ImplIntegrationLogiciel::Initialise - fin < Thunderbird.Multiversions.x86 >",
        "ImplIntegrationLogiciel::Initialise - debut < Thunderbird.Multiversions.x86 >",
        "\tIntégration abandonnée",
        "ImplIntegrationLogiciel::Initialise - fin < Thunderbird.Multiversions.x86 >",
    };
    EXPECT_EQ(LignesJournal(), attendu);

    suivante.AssigneTexteAbandon("raison");
    // Clearing the abandon resets both markers and the abandon text, so a new instance runs every
    // hook again.
    suivante.MetsIntegrationAbandonnee(false);
    EXPECT_FALSE(Marqueur(kIdentifiant, "IA"));
    EXPECT_FALSE(Marqueur(kIdentifiant, "IC"));
    EXPECT_TRUE(suivante.DonneTexteAbandon().EstVide());
    IntegrationDeTest relevee(kIdentifiant, nullptr);
    relevee.Initialise();
    EXPECT_EQ(relevee.appels, kHooksDansLOrdre);
}

TEST_F(TestsInitialisation, UnProcessusMortDansUnHookFaitAbandonnerLeSuivant) {
    QProcess enfant;
    // The helper runs Initialise on this machine folder and exits with 3 inside the presence hook.
    // IC stays set, IA stays unset, and the log ends on that hook's announcement, which is written
    // before the hook runs.
    enfant.start(Binaire("AideInitialisation"), {Racine(), "InitialisePresenceLogiciel"});
    ASSERT_TRUE(enfant.waitForFinished(30000));
    EXPECT_EQ(enfant.exitCode(), 3) << enfant.readAllStandardError().toStdString();
    EXPECT_TRUE(Marqueur(kIdentifiant, "IC"));
    EXPECT_FALSE(Marqueur(kIdentifiant, "IA"));
    EXPECT_EQ(LignesJournal().back(), "\tInitialisation de la présence du logiciel");

    IntegrationDeTest integration(kIdentifiant, nullptr);
    // The next Initialise finds IC and abandons before the presence hook, so the software is not
    // reported present.
    integration.Initialise();
    EXPECT_TRUE(integration.appels.empty());
    EXPECT_TRUE(integration.EstIntegrationAbandonnee());
    EXPECT_FALSE(integration.LogicielEstPresent());
}

TEST_F(TestsInitialisation, LesMarqueursSontNommesParIdentifiant) {
    IntegrationDeTest integration(kIdentifiant, nullptr);
    // Each setter writes its marker under this identifier only; the same marker for another
    // identifier stays unset.
    integration.MetsEtatIT(true);
    integration.MetsEtatIR(true);
    integration.MetsEtatIACH(true);
    EXPECT_TRUE(Marqueur(kIdentifiant, "IT"));
    EXPECT_TRUE(Marqueur(kIdentifiant, "IR"));
    EXPECT_TRUE(Marqueur(kIdentifiant, "IACH"));
    EXPECT_TRUE(integration.DonneEtatIT() && integration.DonneEtatIR() && integration.DonneEtatIACH());
    EXPECT_FALSE(Marqueur("Postbox.Multiversions.x86", "IT"));
    integration.MetsEtatIR(false);
    EXPECT_FALSE(integration.DonneEtatIR());
}

TEST_F(TestsInitialisation, UneIntegrationVersionIndefinieNEcritNiJournalNiMarqueur) {
    const char* identifiant = "Thunderbird.VersionIndefinie.x86";
    IntegrationDeTest integration(identifiant, nullptr);
    integration.Initialise();
    std::vector<std::string> attendus = kHooksDansLOrdre;
    // Removes InitialiseEtapesAjout and InitialiseEtapesSuppression, entries 10 and 11.
    attendus.erase(attendus.begin() + 10, attendus.begin() + 12);
    EXPECT_EQ(integration.appels, attendus);
    EXPECT_TRUE(LignesJournal().empty());
    integration.MetsIntegrationAbandonnee(true);
    integration.MetsEtatIT(true);
    EXPECT_FALSE(Marqueur(identifiant, "IA"));
    EXPECT_FALSE(Marqueur(identifiant, "IT"));
    // No preference key at all is written for this identifier.
    EXPECT_TRUE(PseudoPrefsVireline::DonneCles().empty());

    // It reads the markers like any other, but never changes them.
    MetsMarqueur(identifiant, "IA", true);
    EXPECT_TRUE(integration.EstIntegrationAbandonnee());
}

} // namespace
