/*
 * Loads the built module with dlopen as the agent does and checks its three exports: their symbol
 * names, how they fill an integration list, and a full add-then-remove run. ServiceEleve plays the
 * agent's elevated side in the same process. It keeps integrations built while the process is
 * marked elevated and, for each request, performs the prerequisites of the integration whose
 * identifier the step id starts with. The end-to-end test installs Thunderbird, the agent and two
 * profiles through the fixture. It then drives verification, prerequisites and every step, and
 * checks registry keys, log lines and the package copied into a profile.
 */
#include "DiagnosticCorvikInfos.h"
#include "Exports.h"
#include "IIntegrationLogiciel.h"
#include "MachineMozillaDeTest.h"
#include "PrefsGeneralesQt.h"
#include "Processus.h"
#include "PseudoPrefsVireline.h"
#include "ServiceHote.h"

#include <QProcess>
#include <dlfcn.h>

namespace {

// The module as the agent loads it.
class Module {
public:
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here, and
    // RTLD_LOCAL keeps the module's symbols out of later lookups. A failed load leaves poignee
    // null, which the first test asserts.
    Module() : poignee(dlopen(qPrintable(Binaire("libZarozezThunderbird.so")), RTLD_NOW | RTLD_LOCAL)) {}
    ~Module() {
        if (poignee != nullptr)
            dlclose(poignee);
    }
    // Casts the symbol to the given function type; dlsym gives null when the name is not found.
    template <typename Fonction> Fonction Export(const char* nom) const {
        return reinterpret_cast<Fonction>(dlsym(poignee, nom));
    }
    void* poignee;
};

// The agent's elevated side, played in this process: integrations of its own,
// built before the run, perform the step a request names.
class ServiceEleve : public ServiceHote {
public:
    UniChaine DonneNomAgent() override { return "tests"; }
    UniChaine DonneVersionAgent() override { return "1"; }
    bool TraiteDemande(const UniChaine&, void*) override { return false; }
    // Marks the process elevated while performing, so the step runs here instead of sending
    // another request, then answers with valeurBooleen. Every integration whose identifier plus a
    // dot starts the id is tried. If none matches, the answer is false.
    std::string TraiteRequete(const std::string& requete) override {
        requetes.push_back(requete);
        const std::string id = nlohmann::json::parse(requete).at("IdEtape").get<std::string>();
        Processus::MetsEleve(true);
        bool resultat = false;
        for (NoeudListeIntegrations* n = integrations.premier; n != nullptr; n = n->suivant) {
            const std::string prefixe = n->element->DonneIdentifiant().PreteCString() + ".";
            if (id.rfind(prefixe, 0) == 0)
                resultat = Effectue(*n->element, id);
        }
        Processus::MetsEleve(false);
        return nlohmann::json{{"valeurBooleen", resultat}}.dump();
    }
    // A hidden step runs in its integration's prerequisite batch. The run that sent
    // the request holds the "in progress" marker, which would make the batch
    // abandon: it is handed over for the batch's length.
    static bool Effectue(IIntegrationLogiciel& integration, const std::string& id) {
        // A removal id runs the whole prerequisite removal rather than a single step.
        if (id.find(".Retrait.") != std::string::npos)
            return integration.DesinstallePrerequis();
        const std::string marqueur = "zarozezs." + integration.DonneIdentifiant().PreteCString() + ".IC";
        // The marker's value is saved, cleared for the batch, then restored whatever the batch
        // returns.
        const bool enCours = PseudoPrefsVireline::DonneValeurPrefBooleen(marqueur, false);
        PseudoPrefsVireline::EcrisValeurPrefBooleen(marqueur, false);
        const bool resultat = integration.InstallePrerequis();
        PseudoPrefsVireline::EcrisValeurPrefBooleen(marqueur, enCours);
        return resultat;
    }
    ListeIntegrations integrations;
    std::vector<std::string> requetes;
};

class TestsExports : public MachineMozillaDeTest {
protected:
    Module module;
};

TEST_F(TestsExports, LesTroisExportsOntLeurNomSimple) {
    QProcess nm;
    // nm -D --defined-only lists the dynamic symbols. A " T " entry followed by the bare name and
    // a newline shows each function is exported from the text section under its unmangled name.
    nm.start("nm", {"-D", "--defined-only", Binaire("libZarozezThunderbird.so")});
    ASSERT_TRUE(nm.waitForFinished(30000));
    const QString symboles = QString::fromUtf8(nm.readAllStandardOutput());
    for (const char* nom :
         {"DonneListeIntegrationsLogiciels", "DonneListeDiagnosticsIntegrations", "DonneReglagesConnecteur"})
        EXPECT_TRUE(symboles.contains(QStringLiteral(" T ") + nom + "\n")) << nom;
    ASSERT_NE(module.poignee, nullptr) << dlerror();
}

TEST_F(TestsExports, LesListesSontCompleteesDansLOrdre) {
    const auto listeIntegrations =
        module.Export<FonctionListeIntegrations>("DonneListeIntegrationsLogiciels");
    const auto listeDiagnostics =
        module.Export<FonctionListeIntegrations>("DonneListeDiagnosticsIntegrations");
    const auto reglages = module.Export<FonctionReglagesConnecteur>("DonneReglagesConnecteur");
    ASSERT_TRUE(listeIntegrations && listeDiagnostics && reglages);
    int reglagesAgent = 42;
    // DonneReglagesConnecteur leaves the agent's settings value untouched.
    reglages(&reglagesAgent);
    EXPECT_EQ(reglagesAgent, 42);

    ListeIntegrations liste;
    // A first node with a null element stands for an entry the agent already had. Both exports
    // append after it without replacing the head, giving four integrations plus this node.
    AjouteAListeIntegrations(liste, nullptr);
    NoeudListeIntegrations* premier = liste.premier;
    listeIntegrations(liste, nullptr);
    listeDiagnostics(liste, nullptr);
    EXPECT_EQ(liste.nombre, 5u);
    EXPECT_EQ(liste.premier, premier);
    std::vector<UniChaine> identifiants;
    for (NoeudListeIntegrations* n = premier->suivant; n != nullptr; n = n->suivant)
        identifiants.push_back(n->element->DonneIdentifiant());
    const std::vector<UniChaine> attendu = {"Thunderbird.Multiversions.x86", "Postbox.Multiversions.x86",
                                            "Thunderbird.VersionIndefinie.x86",
                                            "Postbox.VersionIndefinie.x86"};
    EXPECT_EQ(identifiants, attendu);
    EXPECT_EQ(liste.dernier->element->DonneIdentifiant(), UniChaine("Postbox.VersionIndefinie.x86"));
    EXPECT_EQ(liste.dernier->suivant, nullptr);

    // Releasing one object leaves the others alive.
    std::weak_ptr<IIntegrationLogiciel> postbox = premier->suivant->suivant->element;
    std::shared_ptr<IIntegrationLogiciel> thunderbird = premier->suivant->element;
    premier->suivant->suivant->element.reset();
    EXPECT_TRUE(postbox.expired());
    EXPECT_EQ(thunderbird->DonneNomApplication(), UniChaine("Thunderbird"));
    VideListeIntegrations(liste);
}

TEST_F(TestsExports, LesIntegrationsDeDiagnosticNEcriventRien) {
    InstalleThunderbird();
    const auto listeDiagnostics =
        module.Export<FonctionListeIntegrations>("DonneListeDiagnosticsIntegrations");
    ListeIntegrations liste;
    listeDiagnostics(liste, nullptr);
    // With Thunderbird installed, building the diagnostic list must neither log nor write any
    // preference.
    EXPECT_TRUE(LignesJournal().empty());
    EXPECT_TRUE(PseudoPrefsVireline::DonneCles().empty());
    EXPECT_TRUE(liste.premier->element->LogicielEstPresent());
    EXPECT_TRUE(liste.premier->element->EstVersionIndefinie());
    DiagnosticCorvikInfos diagnostic;
    diagnostic.categories = 1;
    liste.premier->element->DonneDiagnostic(diagnostic);
    // With categories set to 1, the last property reported is "Logiciel compatible" with the value
    // "Faux".
    EXPECT_EQ(diagnostic.proprietes.back(), (std::pair<UniChaine, UniChaine>{"Logiciel compatible", "Faux"}));
    VideListeIntegrations(liste);
}

TEST_F(TestsExports, AjoutPuisRetraitDeBoutEnBout) {
    InstalleThunderbird();
    InstalleAgent("3.2.0");
    // Profile a starts with another add-on and a compose toolbar without the module's button;
    // profile b has only the other add-on.
    const UniChemin a =
        AjouteProfil(kProfilsThunderbird, "a.default", ExtensionsJson("autre@x.org", true),
                     R"({"chrome://messenger/content/messengercompose/messengercompose.xhtml":)"
                     R"({"composeToolbar2":{"currentset":"button-send"}}})");
    const UniChemin b = AjouteProfil(kProfilsThunderbird, "b.default", ExtensionsJson("autre@x.org", true));
    const auto listeIntegrations =
        module.Export<FonctionListeIntegrations>("DonneListeIntegrationsLogiciels");
    ServiceEleve service;
    // The service's integrations are built while the process is marked elevated. The mark is then
    // cleared so that the list under test sends its hidden steps to the service.
    Processus::MetsEleve(true);
    listeIntegrations(service.integrations, nullptr);
    Processus::MetsEleve(false);
    ListeIntegrations liste;
    listeIntegrations(liste, &service);
    std::shared_ptr<IIntegrationLogiciel> thunderbird = liste.premier->element;
    ASSERT_TRUE(thunderbird->LogicielEstPresent());

    UniChaine message;
    bool elevation = false;
    // Nothing is installed yet. InstallePrerequis then sends exactly one request, for Ajout.5,
    // which the service performs through its own Thunderbird integration.
    EXPECT_FALSE(thunderbird->EstIntegrationInstallee(message, elevation));
    EXPECT_TRUE(thunderbird->InstallePrerequis());
    ASSERT_EQ(service.requetes.size(), 1u);
    EXPECT_EQ(
        service.requetes[0],
        R"({"IdEtape":"Thunderbird.Multiversions.x86.Ajout.5","message":"effectueEtape","typeMessage":"requete"})");
    EXPECT_FALSE(
        PrefsGeneralesQt("HKEY_LOCAL_MACHINE\\Software\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline",
                         0, 0, 0)
            .Donne(".")
            .EstVide())
        << "written by the elevated side";

    ListeEtapes etapes;
    thunderbird->DonneEtapesAjout(etapes);
    std::vector<bool> resultats;
    // Six addition steps come back, and the first four succeed without the user.
    for (const auto& etape : etapes)
        resultats.push_back(etape->EffectueEtape());
    // Activation waits for the user, and so does the button.
    EXPECT_EQ(resultats, (std::vector<bool>{true, true, true, true, false, false}));

    // The user enables the add-on in one profile and shows its button.
    EcrisFichier(a + UniChaine("extensions.json"), ExtensionsJson(kIdThunderbird, true));
    EcrisFichier(
        a + UniChaine("xulstore.json"),
        R"({"chrome://messenger/content/messengercompose/messengercompose.xhtml":{"composeToolbar2":)"
        R"({"currentset":"button-send,connecteur-thunderbird_brevalto_com-composeAction-toolbarbutton"}}})");
    // With the add-on enabled in profile a and its button in the toolbar, continuing on the fifth
    // step and retrying on the sixth succeed, and the integration then verifies as installed.
    EXPECT_TRUE(etapes[4]->EffectueEtapeSurContinuer());
    EXPECT_TRUE(etapes[5]->EffectueEtapeSurReessayer());
    EXPECT_TRUE(thunderbird->EstIntegrationInstallee(message, elevation));
    EXPECT_EQ(LignesJournal().back(), "L’intégration est installée.");
    // Profile b also holds the package at the agent's version, although the user enabled the
    // add-on only in a.
    EXPECT_EQ(LisFichier(b + UniChaine("extensions\\connecteur-thunderbird@brevalto.com.xpi")),
              Paquet(kIdThunderbird, "3.2.0"));

    thunderbird->DonneEtapesSuppression(etapes);
    // Removal prerequisites send the second and last request. Every removal step then succeeds,
    // and the host key under HKEY_CURRENT_USER ends up empty.
    EXPECT_TRUE(thunderbird->DesinstallePrerequis());
    for (const auto& etape : etapes)
        EXPECT_TRUE(etape->EffectueEtape());
    EXPECT_TRUE(thunderbird->EstIntegrationDesinstallee(message, elevation));
    EXPECT_EQ(LignesJournal().back(), "L’intégration est désinstallée.");
    EXPECT_EQ(service.requetes.size(), 2u);
    EXPECT_TRUE(
        PrefsGeneralesQt("HKEY_CURRENT_USER\\Software\\Mozilla\\NativeMessagingHosts\\com.brevalto.vireline",
                         0, 0, 0)
            .Donne(".")
            .EstVide());
    thunderbird.reset();
    etapes.clear();
    VideListeIntegrations(liste);
    VideListeIntegrations(service.integrations);
}

} // namespace
