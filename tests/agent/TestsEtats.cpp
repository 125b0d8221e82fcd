// What list and diagnostic say of an integration, in words for the user and in
// JSON for deployment tools, from the agent run on one machine taken through
// every state a client can be in.
#include "AgentDeTest.h"
#include "Bureau.h"
#include "PseudoPrefsVireline.h"

#include <functional>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// kFaits holds the facts shown once Thunderbird 91 is found; it ends with the same lines as
// kCompatibilite. States that have no found version show only kCompatibilite.
const char* const kTitre = "Thunderbird (Thunderbird.Multiversions.x86)\n";
const char* const kEmplacement = "C:\\Program Files\\Mozilla Thunderbird";
const char* const kFaits = "  Emplacement : C:\\Program Files\\Mozilla Thunderbird\n"
                           "  Version : 91\n"
                           "  Compatibilité : Versions prises en charge : 68, 78, 91\n"
                           "\n"
                           "    *Compatible avec l'Oubliex!\n";
const char* const kCompatibilite = "  Compatibilité : Versions prises en charge : 68, 78, 91\n"
                                   "\n"
                                   "    *Compatible avec l'Oubliex!\n";

// Holds the expected JSON entries and the profile helpers for the state tests.
class TestsEtats : public AgentDeTest {
protected:
    // Thunderbird's entry of the JSON list, every fact unknown until a case sets it.
    static json Entree(const char* etat) {
        // Unknown facts are JSON null, not absent keys, so equality with the agent's entry also
        // checks that every key is present.
        return {{"application", "Thunderbird"},
                {"name", "Thunderbird"},
                {"identifier", "Thunderbird.Multiversions.x86"},
                {"state", etat},
                {"present", false},
                {"running", nullptr},
                {"location", nullptr},
                {"version", nullptr},
                {"connectorVersion", nullptr},
                {"installedConnectorVersion", nullptr},
                {"unfinishedStep", nullptr},
                {"abandoned", false},
                {"liftCommand", nullptr},
                {"nextCommand", nullptr}};
    }
    // Thunderbird 91 found, the connector not installed.
    static json EntreePresente(const char* etat, const char* versionInstallee = nullptr) {
        // On top of Entree: software found, not running, connector 3.2.0 available, and "add
        // Thunderbird" as the next command. Cases that differ overwrite single keys.
        json entree = Entree(etat);
        entree["present"] = true;
        entree["running"] = false;
        entree["location"] = kEmplacement;
        entree["version"] = "91";
        entree["connectorVersion"] = "3.2.0";
        // A null versionInstallee leaves installedConnectorVersion null, as when no package is in
        // the profiles.
        if (versionInstallee != nullptr)
            entree["installedConnectorVersion"] = versionInstallee;
        entree["nextCommand"] = "add Thunderbird";
        return entree;
    }

    // The one JSON document of the output; a failure when there is anything else.
    static json Document(const Execution& execution) {
        // The run must also have succeeded, so a failing run is reported with its error stream.
        EXPECT_EQ(execution.code, 0) << execution.erreurs.toStdString();
        try {
            // nlohmann's parse rejects content after the first document, so any extra output on
            // standard output makes this throw.
            return json::parse(execution.sortie.toStdString());
        } catch (const json::exception& e) {
            ADD_FAILURE() << e.what() << '\n' << execution.sortie.toStdString();
            // A null document makes every later comparison fail instead of crashing the test.
            return json();
        }
    }

    void AjouteProfils() const {
        // Both profiles start with an empty add-on list, so the connector is not installed in
        // either.
        const QByteArray sansConnecteur = R"({"schemaVersion":35,"addons":[]})";
        AjouteProfil(kProfilsThunderbird, kProfilUn, sansConnecteur);
        AjouteProfil(kProfilsThunderbird, kProfilDeux, sansConnecteur);
    }
    // Puts the connector package of the given version, named after kIdThunderbird with .xpi, into
    // both profiles.
    void EcrisPaquetDansProfils(const char* version) const {
        const QString nom = QString(kIdThunderbird) + ".xpi";
        for (const char* profil : {kProfilUn, kProfilDeux})
            EcrisExtension(kProfilsThunderbird,
                           {profil, nom.toUtf8().constData(), Paquet(kIdThunderbird, version)});
    }
};

// One machine, from nothing installed to an abandoned integration: the text
// block and the JSON entry of Thunderbird after each change, and Postbox, never
// installed, absent throughout.
TEST_F(TestsEtats, ChaqueEtatSeDitEnMotsEtEnJson) {
    InstalleAgent();
    AjouteProfils();
    // Opened by the "running" case and closed by the "incomplete" case, so it outlives one lambda.
    HWND fenetre = nullptr;
    // Shared by "update-available" and "lifted": after lift, list finds the same state as before
    // the abandonment.
    const std::string texteMiseAJour = std::string(kTitre) +
                                       "  État : mise à jour du connecteur disponible\n"
                                       "  À faire : mettez à jour le connecteur avec « add Thunderbird »\n" +
                                       kFaits +
                                       "  Version du connecteur : 3.2.0\n"
                                       "  Version du connecteur installé : 3.1.0\n";
    // Each change lambda acts on the same machine and builds on the cases before it, so the order
    // of the cases is part of the test.
    struct Cas {
        const char* nom;
        std::function<void()> change;
        std::string texte;
        json entree;
    };
    const Cas cas[] = {
        // A machine is known by its registry folder, even empty.
        {"absent", [&] { ASSERT_TRUE(QDir(Racine()).mkpath("registre")); },
         std::string(kTitre) + "  État : logiciel absent de cette machine\n" + kCompatibilite,
         Entree("absent")},
        {"unsupported", [&] { InstalleThunderbird("pe/thunderbird-103.0.exe"); },
         std::string(kTitre) +
             "  État : version du logiciel non prise en charge\n"
             "  Emplacement : C:\\Program Files\\Mozilla Thunderbird\n"
             "  Version : 103\n" +
             kCompatibilite,
         [] {
             json entree = Entree("unsupported");
             entree["location"] = kEmplacement;
             entree["version"] = "103";
             return entree;
         }()},
        {"not-added", [&] { InstalleThunderbird(); },
         std::string(kTitre) +
             "  État : connecteur non ajouté\n"
             "  À faire : ajoutez le connecteur avec « add Thunderbird »\n" +
             kFaits + "  Version du connecteur : 3.2.0\n",
         EntreePresente("not-added")},
        {"running",
         [&] {
             fenetre =
                 Bureau::OuvreFenetre("MozillaWindowClass", QString(kEmplacement) + "\\thunderbird.exe");
         },
         std::string(kTitre) +
             "  État : connecteur non ajouté\n"
             "  À faire : fermez Thunderbird, puis ajoutez le connecteur avec « add Thunderbird »\n" +
             kFaits + "  Version du connecteur : 3.2.0\n",
         [] {
             json entree = EntreePresente("not-added");
             entree["running"] = true;
             return entree;
         }()},
        {"incomplete",
         [&] {
             // The window is closed before add. The add then exits 1, stopped at the activation
             // step, because the profiles do not have the connector switched on.
             Bureau::FermeFenetre(fenetre);
             ASSERT_EQ(Agent({"add", "thunderbird"}).code, 1);
         },
         std::string(kTitre) +
             "  État : ajout du connecteur à terminer (Étape inachevée : Activation du connecteur)\n"
             "  À faire : terminez l’ajout avec « add Thunderbird »\n" +
             kFaits +
             "  Version du connecteur : 3.2.0\n"
             "  Version du connecteur installé : 3.2.0\n",
         [] {
             json entree = EntreePresente("incomplete", "3.2.0");
             entree["unfinishedStep"] = "Étape inachevée : Activation du connecteur";
             return entree;
         }()},
        {"added",
         [&] {
             // Once the connector is active in both profiles, the same add completes with exit
             // code 0.
             ActiveConnecteurDansProfils(true);
             ASSERT_EQ(Agent({"add", "thunderbird"}).code, 0);
         },
         std::string(kTitre) + "  État : connecteur ajouté\n" + kFaits +
             "  Version du connecteur : 3.2.0\n"
             "  Version du connecteur installé : 3.2.0\n",
         [] {
             json entree = EntreePresente("added", "3.2.0");
             // An added connector has no next command.
             entree["nextCommand"] = nullptr;
             return entree;
         }()},
        {"update-available", [&] { EcrisPaquetDansProfils("3.1.0"); }, texteMiseAJour,
         EntreePresente("update-available", "3.1.0")},
        {"abandoned",
         [] {
             // With the marker set, list does not look for the software: "present" becomes null
             // and the text keeps only the compatibility lines.
             ASSERT_TRUE(PseudoPrefsVireline::EcrisValeurPrefBooleen(
                 "zarozezs.Thunderbird.Multiversions.x86.IC", true));
         },
         std::string(kTitre) +
             "  État : intégration abandonnée après une exécution interrompue\n"
             "  À faire : levez l’abandon avec « lift Thunderbird »\n" +
             kCompatibilite,
         [] {
             json entree = Entree("abandoned");
             entree["present"] = nullptr;
             entree["abandoned"] = true;
             entree["liftCommand"] = "lift Thunderbird";
             entree["nextCommand"] = "lift Thunderbird";
             return entree;
         }()},
        // The next list discovers everything again.
        {"lifted",
         [&] {
             ASSERT_EQ(Agent({"lift", "thunderbird"}).code, 0);
         },
         texteMiseAJour, EntreePresente("update-available", "3.1.0")},
    };
    // SCOPED_TRACE puts the case name on every failure below, since all cases share these
    // assertions.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.change();
        const Execution texte = Agent({"list"});
        ASSERT_EQ(texte.code, 0) << texte.erreurs.toStdString();
        // The trailing "\n" is the empty line that separates one application's block from the
        // next.
        EXPECT_THAT(texte.sortie.toStdString(), StartsWith(c.texte + "\n"));
        EXPECT_THAT(texte.sortie.toStdString(), HasSubstr("Postbox (Postbox.Multiversions.x86)\n"
                                                          "  État : logiciel absent de cette machine\n"));

        const json liste = Document(Agent({"list", "--json"}));
        // Exactly two integrations, Thunderbird first, so index 0 and index 1 can be compared
        // directly.
        ASSERT_EQ(liste["integrations"].size(), 2u) << liste.dump(2);
        EXPECT_EQ(liste["integrations"][0], c.entree) << liste["integrations"][0].dump(2);
        EXPECT_EQ(liste["integrations"][1]["state"], "absent");
    }
}

TEST_F(TestsEtats, LeDiagnosticNommeChaqueBlocEnMotsEtEnJson) {
    PrepareThunderbird();
    const Execution texte = Agent({"diagnostic"});
    ASSERT_EQ(texte.code, 0) << texte.erreurs.toStdString();
    EXPECT_THAT(texte.sortie.toStdString(),
                StartsWith("Thunderbird : le logiciel installé, quelle que soit sa version "
                           "(Thunderbird.VersionIndefinie.x86)\n"
                           "  Logiciel présent : Vrai\n"));
    EXPECT_THAT(texte.sortie.toStdString(),
                HasSubstr("\nThunderbird : le connecteur, pour les versions prises en charge "
                          "(Thunderbird.Multiversions.x86)\n"
                          "  Logiciel présent : Vrai\n"));

    const json sommaire = Document(Agent({"diagnostic", "--json"}));
    EXPECT_EQ(sommaire["detailed"], false);
    const json& blocs = sommaire["blocks"];
    // Four blocks: the installed-software block of each application, then the connector block of
    // each, in that order.
    ASSERT_EQ(blocs.size(), 4u) << sommaire.dump(2);
    const std::pair<const char*, const char*> attendus[] = {
        {"Thunderbird.VersionIndefinie.x86", "installed-software"},
        {"Postbox.VersionIndefinie.x86", "installed-software"},
        {"Thunderbird.Multiversions.x86", "connector"},
        {"Postbox.Multiversions.x86", "connector"}};
    for (std::size_t i = 0; i < blocs.size(); ++i) {
        EXPECT_EQ(blocs[i]["identifier"], attendus[i].first);
        EXPECT_EQ(blocs[i]["block"], attendus[i].second);
    }
    EXPECT_EQ(blocs[0]["title"], "le logiciel installé, quelle que soit sa version");
    EXPECT_EQ(blocs[2]["title"], "le connecteur, pour les versions prises en charge");
    EXPECT_EQ(blocs[0]["application"], "Thunderbird");
    // An ordered array comparison, so the labels must come in this order with these values.
    EXPECT_EQ(blocs[0]["properties"], json::parse(R"([
        {"label": "Logiciel présent", "value": "Vrai"},
        {"label": "Emplacement du logiciel", "value": "C:\\Program Files\\Mozilla Thunderbird"},
        {"label": "Architecture", "value": "32 bits"},
        {"label": "Version logiciel", "value": "91"},
        {"label": "Logiciel compatible", "value": "Faux"}])"));
    // For the absent Postbox, only the presence line is listed.
    EXPECT_EQ(blocs[3]["properties"], json::parse(R"([{"label": "Logiciel présent", "value": "Faux"}])"));
    // The profiles' lines belong to the detailed diagnostic.
    EXPECT_EQ(blocs[2]["lines"], json::array());
    // The Windows path is mapped onto the host by its drive letter: C:\Users\… becomes
    // Racine()/C/Users/….
    EXPECT_EQ(
        sommaire["gatheredFiles"],
        json({{"path", "C:\\Users\\Utilisateur\\AppData\\Local\\Temp\\Vireline\\CorvikInfos"},
              {"hostPath",
               (Racine() + "/C/Users/Utilisateur/AppData/Local/Temp/Vireline/CorvikInfos").toStdString()}}));

    // Only the detailed diagnostic fills the connector block's lines.
    const json detaille = Document(Agent({"diagnostic", "--detaille", "--json"}));
    EXPECT_EQ(detaille["detailed"], true);
    const json& lignes = detaille["blocks"][2]["lines"];
    // Each line keeps its indentation and loses its line feed.
    for (const char* ligne :
         {"Diagnostic du profile : un.default", "\tInformations du dossier des extensions",
          "\n----------------Informations dans le registre de Vireline -----------------"})
        EXPECT_NE(std::find(lignes.begin(), lignes.end(), ligne), lignes.end()) << ligne << '\n'
                                                                                << lignes.dump(2);
}

} // namespace
