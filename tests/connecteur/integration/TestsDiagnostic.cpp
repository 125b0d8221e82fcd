/*
 * Tests how an integration fills a DiagnosticDeBase: property pairs describing the client's state
 * and, for the detailed category, one line per value of the agent's per-user registry settings.
 * The fixture holds one integration and installs the test executable, initialising it by name,
 * then presence, then connector version. It writes a .reg text that serves as the simulated
 * current-user hive. Each diagnostic starts with an old property that never shows up in the
 * expectations, so the list is replaced. Other tests drive the recursive registry walk directly,
 * with a callback that deletes a value mid-walk, and with an integration whose running check
 * throws.
 */
#include "DiagnosticDeBase.h"
#include "FuncSurTousLesRegistresRecursif.h"
#include "IntegrationDeTest.h"
#include "MachineDeTest.h"
#include "PrefsGeneralesQt.h"
#include "PseudoPrefsAgentVireline.h"
#include "ReglagesMachine.h"
#include "ValeurRegistre.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

using Proprietes = std::vector<std::pair<UniChaine, UniChaine>>;

// The key the detailed diagnostic walks, matching the first section of kRucheVireline.
const char* const kCleVireline = "Software\\Corvik informatique inc.\\Vireline\\11.0\\zarozezs\\Thunderbird";
// Always the first detailed line, even when the key does not exist.
const char* const kEntete = "\n----------------Informations dans le registre de Vireline -----------------";

// The agent's settings for Thunderbird, as regedit would export them.
const char* const kRucheVireline =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\Corvik informatique inc.\\Vireline\\11.0\\zarozezs\\Thunderbird]\r\n"
    "\"Dossier\"=\"C:\\\\Program Files\\\\Vireline\"\r\n"
    "\"Etendu\"=hex(2):25,00,41,00,25,00,00,00\r\n"
    "\"Compteur\"=dword:ffffffff\r\n"
    "\"Grand\"=hex(b):00,e4,0b,54,02,00,00,00\r\n"
    "\"Octets\"=hex:00,0a,ff\r\n"
    "\"Liste\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
    "\"Cyrillique\"=hex(7):00,04,3e,04,00,00,e9,00,00,00,00,00\r\n"
    "\"Sans fin\"=hex(7):61,00,00,00\r\n"
    "\"Trou\"=hex(7):61,00,00,00,00,00,62,00,00,00,00,00\r\n"
    "\"Inconnu\"=hex(8):01,02\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Corvik informatique "
    "inc.\\Vireline\\11.0\\zarozezs\\Thunderbird\\Profil]\r\n"
    "@=\"défaut\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Corvik informatique inc.\\Vireline\\11.0\\zarozezs\\Postbox]\r\n"
    "\"Autre\"=\"rien\"\r\n";

class TestsDiagnostic : public MachineDeTest {
protected:
    // The installed connector version is forced to 2.9 after initialisation so it differs from the
    // 3.0 the integration reports. An ASSERT failure here returns only from this helper, not from
    // the test.
    void InstalleThunderbird() {
        CopieDonnee(Binaire("pe/thunderbird.exe"), "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe");
        integration.emplacementLogiciel = "C:\\Program Files\\Mozilla Thunderbird";
        integration.InitialiseNomExecutable();
        integration.InitialisePresenceLogiciel();
        integration.InitialiseVersionIntegration();
        integration.versionIntegrationInstallee = "2.9";
        ASSERT_TRUE(integration.LogicielEstPresent());
    }
    // The tests that read it back find its values under HKEY_CURRENT_USER.
    void EcrisRucheUtilisateur(const QByteArray& texte) {
        ASSERT_TRUE(QDir().mkpath(Racine() + "/registre"));
        QFile f(Racine() + "/registre/HKCU.reg");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    // The seeded "ancienne" property lets each test see that DonneDiagnostic replaces the
    // properties rather than appending.
    DiagnosticDeBase Diagnostic(std::uint32_t categories) {
        DiagnosticDeBase diagnostic;
        diagnostic.categories = categories;
        diagnostic.proprietes = {{"ancienne", "propriété"}};
        integration.DonneDiagnostic(diagnostic);
        return diagnostic;
    }
    // Also checks that every detailed line has no secondary text and genre 0.
    std::vector<UniChaine> Lignes(const DiagnosticDeBase& diagnostic) {
        std::vector<UniChaine> textes;
        for (const LigneDiagnostic& ligne : diagnostic.lignes) {
            EXPECT_TRUE(ligne.texteSecondaire.EstVide());
            EXPECT_EQ(ligne.genre, 0);
            textes.push_back(ligne.texte);
        }
        return textes;
    }
    // Reassigned in one test before the install helper runs, so the helper initialises that one
    // instead.
    IntegrationDeTest integration{"Thunderbird.Multiversions.x86", nullptr};
};

TEST_F(TestsDiagnostic, ProprietesDUnLogicielPresent) {
    InstalleThunderbird();
    // With this on, the correction property reads Vrai while the other agent setting stays Faux.
    PseudoPrefsAgentVireline::MetsCorrectionAutomatique(true);
    // A visible add step that fails its check is reported by name as the unfinished step.
    auto etape = AjouteEtape(integration, Visible | Ajout, "Activation");
    etape->resultatVerification = false;
    const Proprietes attendu = {
        {"Logiciel présent", "Vrai"},
        {"Emplacement du logiciel", "C:\\Program Files\\Mozilla Thunderbird"},
        {"Architecture", "32 bits"},
        {"Version logiciel", "91"},
        {"Logiciel en exécution", "Faux"},
        {"Intégration incomplète", "Étape inachevée : Activation"},
        {"Version du connecteur", "3.0"},
        {"Version du connecteur installé", "2.9"},
        {"Correction avant l’envoi du courriel", "Vrai"},
        {"Détection de pièces jointes oubliées", "Faux"},
    };
    // Categories 1 and 3 give identical properties and no detailed lines here.
    for (std::uint32_t categories : {1u, 3u}) {
        const DiagnosticDeBase diagnostic = Diagnostic(categories);
        EXPECT_EQ(diagnostic.proprietes, attendu) << categories;
        EXPECT_TRUE(diagnostic.lignes.empty()) << categories;
    }

    // Now the step passes, the client runs and type is 1. The integration line then reads
    // complete, and the two agent-setting properties are no longer expected.
    etape->resultatVerification = true;
    integration.enExecution = true;
    integration.type = 1;
    // 3 is the language whose texts are English in the expected list.
    ReglagesMachine::MetsLangue(3);
    const Proprietes anglais = {
        {"Software present", "True"}, {"Location of software", "C:\\Program Files\\Mozilla Thunderbird"},
        {"Architecture", "32 bits"},  {"Software version", "91"},
        {"Software running", "True"}, {"Integration complete", "True"},
        {"Connector version", "3.0"}, {"Installed connector version", "2.9"},
    };
    EXPECT_EQ(Diagnostic(1).proprietes, anglais);
    // With no category set, even the seeded old property is gone.
    EXPECT_TRUE(Diagnostic(0).proprietes.empty());
}

// Without an executable only the absence is reported. An abandoned integration reports only the
// abandonment, with a fixed generic cause.
TEST_F(TestsDiagnostic, LogicielAbsentOuAbandonne) {
    EXPECT_EQ(Diagnostic(2).proprietes, (Proprietes{{"Logiciel présent", "Faux"}}));
    integration.MetsIntegrationAbandonnee(true);
    EXPECT_EQ(Diagnostic(1).proprietes,
              (Proprietes{{"Intégration abandonnée", "Cause : erreur inattendue"}}));
}

TEST_F(TestsDiagnostic, UneIntegrationIndefinieSArreteALaCompatibilite) {
    EcrisRucheUtilisateur(kRucheVireline);
    integration = IntegrationDeTest("Thunderbird.VersionIndefinie.x86", nullptr);
    InstalleThunderbird();
    // Even with the hive written and category 2, the undefined-version integration gives no
    // detailed lines, not even the header. An absent key with a regular integration still yields
    // the header.
    const DiagnosticDeBase diagnostic = Diagnostic(2);
    const Proprietes attendu = {
        {"Logiciel présent", "Vrai"},
        {"Emplacement du logiciel", "C:\\Program Files\\Mozilla Thunderbird"},
        {"Architecture", "32 bits"},
        {"Version logiciel", "91"},
        {"Logiciel compatible", "Faux"},
    };
    EXPECT_EQ(diagnostic.proprietes, attendu);
    EXPECT_TRUE(diagnostic.lignes.empty());
}

// The lines of kRucheVireline's Thunderbird key, without the one of `sauf`.
std::vector<UniChaine> LignesDeLaRuche(const char* sauf = "") {
    const QString c = QString::fromUtf8(kCleVireline);
    // In walk order, each line is "clé=key\tnom=name\ttype=type\tvaleur=value". The Profil
    // sub-key's unnamed value has an empty nom. The sibling key's value and the values Sans fin
    // and Inconnu produce no line.
    std::vector<UniChaine> lignes = {
        UniChaine("clé=" + c + "\tnom=Dossier\ttype=string\tvaleur=C:\\Program Files\\Vireline"),
        UniChaine("clé=" + c + "\tnom=Etendu\ttype=string\tvaleur=%A%"),
        UniChaine("clé=" + c + "\tnom=Compteur\ttype=dword\tvaleur=-1"),
        UniChaine("clé=" + c + "\tnom=Grand\ttype=qword\tvaleur=10000000000"),
        UniChaine("clé=" + c + "\tnom=Octets\ttype=binary\tvaleur=0 a ff "),
        UniChaine("clé=" + c + "\tnom=Liste\ttype=multi_string\tvaleur=a, b"),
        UniChaine("clé=" + c + QString::fromUtf8("\tnom=Cyrillique\ttype=multi_string\tvaleur=Ѐо, é")),
        // The list ends at its first empty string.
        UniChaine("clé=" + c + "\tnom=Trou\ttype=multi_string\tvaleur=a"),
        UniChaine("clé=" + c + "\\Profil\tnom=\ttype=string\tvaleur=défaut"),
    };
    // An empty sauf removes nothing because *sauf is then false; otherwise every line containing
    // it is dropped.
    lignes.erase(std::remove_if(lignes.begin(), lignes.end(),
                                [&](const UniChaine& l) { return *sauf && l.Contient(sauf); }),
                 lignes.end());
    return lignes;
}

TEST_F(TestsDiagnostic, LeDiagnosticDetailleVideLeRegistreDeLAgent) {
    EcrisRucheUtilisateur(kRucheVireline);
    std::vector<UniChaine> attendu = LignesDeLaRuche();
    attendu.insert(attendu.begin(), kEntete);
    EXPECT_EQ(Lignes(Diagnostic(2)), attendu);
}

// A value that another process removes between the listing of its key and its
// reading gives no line; the rest of the key and its sub-keys are still shown.
TEST_F(TestsDiagnostic, UneValeurIllisibleNArretePasLeParcours) {
    EcrisRucheUtilisateur(kRucheVireline);
    // Runs for each value before it is read. When Dossier comes up, it deletes Etendu, which is
    // listed later in the same key, and then hands the value to the normal line builder.
    const FonctionSurRegistre retireEtendu = [](HKEY cle, const UniChaine& chemin, const UniChaine& nom,
                                                DWORD type, void* contexte) {
        if (nom == UniChaine("Dossier"))
            PrefsGeneralesQt(UniChaine("HKEY_CURRENT_USER\\") + kCleVireline, 0, 1).Detruit("Etendu");
        return AjouteValeurRegistre(cle, chemin, nom, type, contexte);
    };
    // The walk is called without DonneDiagnostic, so no header line is expected.
    DiagnosticDeBase diagnostic;
    diagnostic.categories = 2;
    // The walk still returns true; KEY_WOW64_64KEY reads the 64-bit registry view.
    EXPECT_TRUE(FuncSurTousLesRegistresRecursif(HKEY_CURRENT_USER, kCleVireline, retireEtendu, &diagnostic,
                                                false, KEY_WOW64_64KEY));
    EXPECT_EQ(Lignes(diagnostic), LignesDeLaRuche("nom=Etendu"));
}

TEST_F(TestsDiagnostic, UneCleAbsenteNeDonneQueLEntete) {
    EXPECT_EQ(Lignes(Diagnostic(2)), std::vector<UniChaine>{kEntete});
}

class IntegrationQuiEchoue : public IntegrationDeTest {
public:
    using IntegrationDeTest::IntegrationDeTest;
    // Lets the diagnostic hit an exception after the version property.
    bool LogicielEstEnExecution() override { throw std::runtime_error("fenêtre introuvable"); }
};

TEST_F(TestsDiagnostic, UneExceptionInterromptLeDiagnostic) {
    IntegrationQuiEchoue echec("Thunderbird.Multiversions.x86", nullptr);
    CopieDonnee(Binaire("pe/thunderbird.exe"), "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe");
    echec.emplacementLogiciel = "C:\\Program Files\\Mozilla Thunderbird";
    echec.InitialiseNomExecutable();
    echec.InitialisePresenceLogiciel();
    DiagnosticDeBase diagnostic;
    diagnostic.categories = 2;
    // The exception does not escape DonneDiagnostic. The properties gathered before it are kept,
    // the rest are replaced by the interruption entry, and no detailed lines follow even with
    // category 2.
    echec.DonneDiagnostic(diagnostic);
    const Proprietes attendu = {
        {"Logiciel présent", "Vrai"},
        {"Emplacement du logiciel", "C:\\Program Files\\Mozilla Thunderbird"},
        {"Architecture", "32 bits"},
        {"Version logiciel", "91"},
        {"Diagnostic interrompu", "Cause : erreur inattendue"},
    };
    EXPECT_EQ(diagnostic.proprietes, attendu);
    EXPECT_TRUE(diagnostic.lignes.empty());
}

TEST_F(TestsDiagnostic, SansObjetLaLigneDeRegistreArreteLeParcours) {
    // With no diagnostic object as context, the line builder returns false.
    EXPECT_FALSE(AjouteValeurRegistre(nullptr, "cle", "nom", 1, nullptr));
}

} // namespace
