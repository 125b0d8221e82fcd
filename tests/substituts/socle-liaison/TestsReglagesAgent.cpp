/*
 * Checks the agent's settings file, reglages.ini in the current machine's agent folder: two
 * boolean switches read and written through PseudoPrefsAgentVireline, the ReseauIni instance with
 * its per-program integration preferences, and two folders derived from the machine. The fixture's
 * EcrisReglages and LisReglages touch the file directly, so each test can compare what the
 * settings API reports with the bytes on disk, in both directions. Refusals are checked by
 * capturing stderr and matching the exact line, so the wording of those messages is part of what
 * is tested.
 */
#include "Machine.h"
#include "MachineDeTest.h"
#include "PseudoPrefsAgentVireline.h"
#include "ReseauIniVireline.h"
#include "RoutinesConnexionVireline.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

class TestsReglagesAgent : public MachineDeTest {
protected:
    // The path is rebuilt on each call from Machine::DossierAgent(), so it follows whichever
    // machine Machine::Choisis selected last, which the per-case machines below rely on.
    QString Reglages() const { return Machine::DossierAgent() + "/reglages.ini"; }

    // Creates the agent folder first, since a freshly chosen machine may not have one yet; an
    // ASSERT in this void helper only returns from the helper, so the calling test keeps running
    // after such a failure.
    void EcrisReglages(const QByteArray& contenu) const {
        ASSERT_TRUE(QDir().mkpath(Machine::DossierAgent()));
        QFile f(Reglages());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A short write fails here rather than letting the test go on with a truncated file.
        ASSERT_EQ(f.write(contenu), contenu.size());
    }

    // A missing or unreadable file gives an empty string, so the HasSubstr checks that follow
    // simply fail.
    std::string LisReglages() const {
        QFile f(Reglages());
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
};

// Asking about a switch that was never set must answer false and must not create the file as a
// side effect.
TEST_F(TestsReglagesAgent, LesReglagesDeLAgentSontDesactivesQuandRienNEstEcrit) {
    EXPECT_FALSE(PseudoPrefsAgentVireline::CorrectionAutomatiqueEstActivee());
    EXPECT_FALSE(PseudoPrefsAgentVireline::DetectionPiecesManquantesEstActivee());
    EXPECT_FALSE(QFile::exists(Reglages()));
}

// Each setter must change only its own key: after toggling both in turn, the file holds
// correctionAutomatique=0 and detectionPiecesManquantes=1 together.
TEST_F(TestsReglagesAgent, ChaqueReglageDeLAgentSeChangeSeul) {
    PseudoPrefsAgentVireline::MetsCorrectionAutomatique(true);
    EXPECT_TRUE(PseudoPrefsAgentVireline::CorrectionAutomatiqueEstActivee());
    EXPECT_FALSE(PseudoPrefsAgentVireline::DetectionPiecesManquantesEstActivee());

    PseudoPrefsAgentVireline::MetsDetectionPiecesManquantes(true);
    PseudoPrefsAgentVireline::MetsCorrectionAutomatique(false);
    EXPECT_FALSE(PseudoPrefsAgentVireline::CorrectionAutomatiqueEstActivee());
    EXPECT_TRUE(PseudoPrefsAgentVireline::DetectionPiecesManquantesEstActivee());
    EXPECT_THAT(LisReglages(), HasSubstr("correctionAutomatique=0"));
    EXPECT_THAT(LisReglages(), HasSubstr("detectionPiecesManquantes=1"));
}

TEST_F(TestsReglagesAgent, LesReglagesEcritsALaMainSontLus) {
    struct Cas {
        const char* valeur;
        bool activee;
    };
    // Only 1, true and True count as on in this table; oui, an empty value and 2 are all read as
    // off.
    const Cas cas[] = {{"1", true},      {"true", true}, {"True", true}, {"0", false},
                       {"false", false}, {"oui", false}, {"", false},    {"2", false}};
    int numero = 0;
    for (const Cas& c : cas) {
        // A machine per case: the settings store keeps what it read of a file it saw before.
        Machine::Choisis(Racine() + "/cas" + QString::number(++numero));
        // Both keys get the same value, so one file checks both readers at once.
        EcrisReglages(QByteArray("[agent]\ncorrectionAutomatique=") + c.valeur +
                      "\ndetectionPiecesManquantes=" + c.valeur + "\n");
        EXPECT_EQ(PseudoPrefsAgentVireline::CorrectionAutomatiqueEstActivee(), c.activee) << c.valeur;
        EXPECT_EQ(PseudoPrefsAgentVireline::DetectionPiecesManquantesEstActivee(), c.activee) << c.valeur;
    }
}

// Instance(false) only looks: without a reseau=1 entry it returns null on each call and leaves no
// file behind. Instance(true) creates the instance and writes reseau=1, and later Instance(false)
// calls return that same pointer.
TEST_F(TestsReglagesAgent, SansReglagesDIntegrationIlNYAAucuneInstance) {
    EXPECT_EQ(ReseauIniVireline::Instance(false), nullptr);
    EXPECT_EQ(ReseauIniVireline::Instance(false), nullptr);
    EXPECT_FALSE(QFile::exists(Reglages()));

    ReseauIni* reseau = ReseauIniVireline::Instance(true);
    ASSERT_NE(reseau, nullptr);
    EXPECT_EQ(ReseauIniVireline::Instance(false), reseau);
    EXPECT_THAT(LisReglages(), HasSubstr("reseau=1"));
    // A program with no stored preference reads back as Indefini.
    EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez("Thunderbird"), ReseauIni::Indefini);
}

TEST_F(TestsReglagesAgent, LaPreferenceDIntegrationEstCelleEcritePourLeLogiciel) {
    ReseauIni* reseau = ReseauIniVireline::Instance(true);
    ASSERT_NE(reseau, nullptr);
    ASSERT_TRUE(reseau->MetsPreferenceIntegrationZarozez("Thunderbird", ReseauIni::Active));
    ASSERT_TRUE(reseau->MetsPreferenceIntegrationZarozez("Postbox", ReseauIni::Desactive));
    EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez("Thunderbird"), ReseauIni::Active);
    EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez("Postbox"), ReseauIni::Desactive);
    EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez("Firefox"), ReseauIni::Indefini);
    // In the file, an Active preference is spelled integration\<program>=1.
    EXPECT_THAT(LisReglages(), HasSubstr("integration\\Thunderbird=1"));

    // Setting Indefini is accepted and reads back exactly like a program that was never written.
    ASSERT_TRUE(reseau->MetsPreferenceIntegrationZarozez("Thunderbird", ReseauIni::Indefini));
    EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez("Thunderbird"), ReseauIni::Indefini);
}

TEST_F(TestsReglagesAgent, UnePreferenceInconnueEstIndefinie) {
    // Written by hand with reseau=1 so that Instance(false) finds it. Of the values 7, oui, -1 and
    // 0, only 0 maps to a state (Desactive); the others read as Indefini rather than being rounded
    // to Active or Desactive.
    EcrisReglages("[agent]\nreseau=1\nintegration\\Thunderbird=7\nintegration\\Postbox=oui\n"
                  "integration\\Vireline=-1\nintegration\\Firefox=0\n");
    ReseauIni* reseau = ReseauIniVireline::Instance(false);
    ASSERT_NE(reseau, nullptr);
    EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez("Thunderbird"), ReseauIni::Indefini);
    EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez("Postbox"), ReseauIni::Indefini);
    EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez("Vireline"), ReseauIni::Indefini);
    EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez("Firefox"), ReseauIni::Desactive);
}

TEST_F(TestsReglagesAgent, UnNomDeLogicielQuiSeraitUnCheminEstRefuse) {
    ReseauIni* reseau = ReseauIniVireline::Instance(true);
    ASSERT_NE(reseau, nullptr);
    // An empty name and names holding a slash or a backslash are refused, each with one exact
    // stderr line, and nothing is stored under them.
    for (const char* nom : {"", "Thunderbird/Bin", "..\\Thunderbird"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(reseau->MetsPreferenceIntegrationZarozez(nom, ReseauIni::Active));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("Réglages d’intégration : nom de logiciel refusé « ") + nom + " »\n");
        EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez(nom), ReseauIni::Indefini);
    }
    ::testing::internal::CaptureStderr();
    // A state outside the enum, here 5 cast in, is refused with its own message and the program
    // stays Indefini.
    EXPECT_FALSE(reseau->MetsPreferenceIntegrationZarozez("Thunderbird", static_cast<ReseauIni::eEtat>(5)));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Réglages d’intégration : état inconnu 5\n");
    EXPECT_EQ(reseau->DonnePreferenceIntegrationZarozez("Thunderbird"), ReseauIni::Indefini);
}

TEST_F(TestsReglagesAgent, SansMachineAucunReglageDIntegrationNeSeCree) {
    // An empty machine path leaves no machine chosen; Instance(true) must then return null and say
    // so on stderr instead of creating a file.
    Machine::Choisis(QString());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReseauIniVireline::Instance(true), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Réglages d’intégration : aucune machine n’est choisie\n");
}

// With the fixture's default machine the user folder is Utilisateur; writing utilisateur= into
// machine.ini at the machine root changes the result on the very next call, so the user name is
// not kept from an earlier read.
TEST_F(TestsReglagesAgent, LesDossiersDeLAgentSontSurLeLecteurC) {
    EXPECT_EQ(RoutinesConnexionVireline::DonneDossierZarozezs(),
              UniChaine("C:\\Program Files\\Vireline\\Zarozezs"));
    EXPECT_EQ(RoutinesConnexionVireline::DonneDossierTemporaireDuCorvikInfos(),
              UniChaine("C:\\Users\\Utilisateur\\AppData\\Local\\Temp\\Vireline\\CorvikInfos"));
    QFile machine(Racine() + "/machine.ini");
    ASSERT_TRUE(machine.open(QIODevice::WriteOnly));
    machine.write("[machine]\nutilisateur=Emilie\n");
    machine.close();
    EXPECT_EQ(RoutinesConnexionVireline::DonneDossierTemporaireDuCorvikInfos(),
              UniChaine("C:\\Users\\Emilie\\AppData\\Local\\Temp\\Vireline\\CorvikInfos"));
}

} // namespace
