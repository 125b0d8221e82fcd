/*
 * Tests two add steps of the connector. One looks for the connector's button in a compose-window
 * toolbar, using each profile's xulstore.json. The other is an activation step that decides from
 * the add-on's state in extensions.json and a stored boolean confirmation preference. Each case
 * rebuilds the fake machine through TearDown and SetUp, then checks the result and the exact
 * journal lines written. Further tests check that Continuer launches the client but Réessayer
 * never does, and that the instruction pages follow the language setting and the client.
 */
#include "ActiveConnecteurThunderbird.h"
#include "Bureau.h"
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"
#include "PseudoPrefsVireline.h"
#include "ReglagesMachine.h"
#include "RessourcesModuleBrevalto.h"
#include "RoutinesProcessus.h"
#include "TemoinLancements.h"

#include <QFile>
#include <algorithm>

namespace {

// The identifier the visibility check looks for inside a toolbar's currentset.
const char* const kBouton = "connecteur-thunderbird_brevalto_com-composeAction-toolbarbutton";

// Builds a xulstore.json in which both the main window's mail-bar3 and the compose window's
// toolbar named by membre carry ensemble as their currentset, beside an unrelated window width.
// For example, XulStore("attachmentArea", set) still places the button in mail-bar3; the "hors
// d'une barre" case expects that to count as not visible.
QByteArray XulStore(const char* membre, const char* ensemble) {
    return QStringLiteral(
               R"({"chrome://messenger/content/messenger.xhtml":{"mail-bar3":{"currentset":"%2"}},)"
               R"("chrome://messenger/content/messengercompose/messengercompose.xhtml":)"
               R"({"%1":{"currentset":"%2"},"msgcomposeWindow":{"width":"800"}}})")
        .arg(membre, ensemble)
        .toUtf8();
}

class TestsVisibiliteActivation : public MachineMozillaDeTest {
protected:
    // Returns only the journal lines written by ConnecteurEstVisible. It records the journal
    // length before the call and slices from there, and hands the result back through visible.
    std::vector<QString> LignesVisibilite(bool& visible) {
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        const size_t avant = LignesJournal().size();
        visible = integration.ConnecteurEstVisible();
        const std::vector<QString> tout = LignesJournal();
        return std::vector<QString>(tout.begin() + static_cast<long>(avant), tout.end());
    }
};

TEST_F(TestsVisibiliteActivation, BoutonDansLaBarreDeComposition) {
    const QString ensemble = QStringLiteral("button-send,spellingButton,%1").arg(kBouton);
    const QString profils = UniChaine(kProfilsThunderbird).DonneQString();
    // The failure line expected after an exception while reading profile p0's xulstore.json.
    const QString illisible =
        "\tÉchec : un fichier du profil est illisible : " + profils + "\\p0\\xulstore.json";
    struct Cas {
        const char* nom;
        // A null QByteArray means no xulstore.json is written for that profile.
        std::vector<QByteArray> xulstores; // one per profile; empty: no file
        bool visible;
        std::vector<QString> lignes;
    };
    // Each profile where the button sits in a compose toolbar logs one line, and FormatToolbar
    // counts as well as composeToolbar2. A missing file or bad JSON in p0 is logged and skipped,
    // and p1 still decides. A longer identifier that starts with the button's still counts. A file
    // with no compose window, an area that is not a toolbar, or no profile at all gives false with
    // no line.
    const Cas cas[] = {
        {"dans une barre",
         {XulStore("composeToolbar2", qPrintable(ensemble))},
         true,
         {"\tLe connecteur est visible dans le profil : p0"}},
        {"hors d'une barre", {XulStore("attachmentArea", qPrintable(ensemble))}, false, {}},
        {"deux profils",
         {XulStore("composeToolbar2", qPrintable(ensemble)), XulStore("FormatToolbar", kBouton)},
         true,
         {"\tLe connecteur est visible dans le profil : p0",
          "\tLe connecteur est visible dans le profil : p1"}},
        {"fichier absent",
         {QByteArray(), XulStore("composeToolbar2", kBouton)},
         true,
         {"\tNe trouve pas de fichier « xulstore.json »", "\tLe connecteur est visible dans le profil : p1"}},
        {"json invalide",
         {"{pas du json", XulStore("composeToolbar2", kBouton)},
         true,
         {"\tException inattendue lors de la lecture du fichier :" + profils + "\\p0\\xulstore.json",
          illisible, "\tLe connecteur est visible dans le profil : p1"}},
        {"identifiant plus long",
         {XulStore("composeToolbar2", qPrintable(QString(kBouton) + "-bis"))},
         true,
         {"\tLe connecteur est visible dans le profil : p0"}},
        {"jamais personnalisée", {R"({"chrome://messenger/content/messenger.xhtml":{}})"}, false, {}},
        {"barre qui n'est pas un objet",
         {R"({"chrome://messenger/content/messengercompose/messengercompose.xhtml":{"composeToolbar2":3}})"},
         false,
         {"\tException inattendue lors de la lecture du fichier :" + profils + "\\p0\\xulstore.json",
          illisible}},
        {"aucun profil", {}, false, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        for (size_t i = 0; i < c.xulstores.size(); ++i)
            AjouteProfil(kProfilsThunderbird, qPrintable(QStringLiteral("p%1").arg(i)),
                         ExtensionsJson("a@b.c", true), c.xulstores[i]);
        // Starting from the opposite of the expected value proves that the call wrote visible.
        bool visible = !c.visible;
        // Every check begins with this header line, even when there is no profile.
        std::vector<QString> attendu = {"\tVérifie que le connecteur est visible"};
        attendu.insert(attendu.end(), c.lignes.begin(), c.lignes.end());
        EXPECT_EQ(LignesVisibilite(visible), attendu);
        EXPECT_EQ(visible, c.visible);
    }
}

// Every activation test starts with Thunderbird and the agent installed.
class TestsActivation : public MachineMozillaDeTest {
protected:
    void SetUp() override {
        MachineMozillaDeTest::SetUp();
        InstalleThunderbird();
        InstalleAgent();
    }
    static bool Confirmation() {
        // Reads the stored confirmation, which counts as false when the preference is absent.
        return PseudoPrefsVireline::DonneValeurPrefBooleen(
            "zarozezs.Thunderbird.Multiversions.x86.ActivationConnecteur", false);
    }
    // The activation step is taken as the first add step with EstSansVerification; the result is
    // null if none qualifies.
    std::shared_ptr<IEtapeIntegration> EtapeActivation(IntegrationThunderbirdWin& integration) {
        ListeEtapes etapes;
        integration.DonneEtapesAjout(etapes);
        const auto etape = std::find_if(etapes.begin(), etapes.end(),
                                        [](const auto& e) { return e->EstSansVerification(); });
        return etape == etapes.end() ? nullptr : *etape;
    }
};

// VerifieEtape follows the profiles when the add-on is listed: active gives true without
// confirmation, and inactive gives false despite it. With several profiles, the last one listed
// decides. When the add-on is absent, the stored confirmation alone decides. The message passed in
// must come back unchanged.
TEST_F(TestsActivation, LEtatDesProfilsDecide) {
    struct Cas {
        const char* nom;
        std::vector<QByteArray> profils;
        bool confirmee;
        bool verifiee;
    };
    const Cas cas[] = {
        {"active sans confirmation", {ExtensionsJson(kIdThunderbird, true)}, false, true},
        {"inactive malgré la confirmation", {ExtensionsJson(kIdThunderbird, false)}, true, false},
        {"le dernier profil décide",
         {ExtensionsJson(kIdThunderbird, false), ExtensionsJson(kIdThunderbird, true)},
         false,
         true},
        {"absente sans confirmation", {ExtensionsJson("autre@x.org", true)}, false, false},
        {"absente confirmée", {ExtensionsJson("autre@x.org", true)}, true, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        for (size_t i = 0; i < c.profils.size(); ++i)
            AjouteProfil(kProfilsThunderbird, qPrintable(QStringLiteral("p%1").arg(i)), c.profils[i]);
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        const auto etape = EtapeActivation(integration);
        ASSERT_NE(etape, nullptr);
        // The confirmation is written after the step exists, so the step must read it at
        // verification time.
        if (c.confirmee)
            PseudoPrefsVireline::EcrisValeurPrefBooleen(
                "zarozezs.Thunderbird.Multiversions.x86.ActivationConnecteur", true);
        UniChaine message = "intact";
        EXPECT_EQ(etape->VerifieEtape(message), c.verifiee);
        EXPECT_EQ(message, UniChaine("intact"));
    }
}

// The cycle runs as follows. Performing fails; Réessayer stores the confirmation, so verification
// passes; performing again fails and clears it. The add check then fails and leaves the
// confirmation false.
TEST_F(TestsActivation, CycleDeConfirmationQuandLExtensionEstAbsente) {
    AjouteProfil(kProfilsThunderbird, "p0", ExtensionsJson("autre@x.org", true));
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    const auto etape = EtapeActivation(integration);
    EXPECT_EQ(etape->DonneTitre(), UniChaine("Activation du connecteur"));
    // The step's main action is Continuer.
    EXPECT_EQ(etape->DonneInstruction()->actionPrincipale->typeAction, Continuer);
    UniChaine message;
    EXPECT_FALSE(etape->EffectueEtape());
    EXPECT_TRUE(etape->EffectueEtapeSurReessayer());
    EXPECT_TRUE(Confirmation());
    EXPECT_TRUE(etape->VerifieEtape(message));
    EXPECT_FALSE(etape->EffectueEtape()) << "performing clears the confirmation";
    EXPECT_FALSE(Confirmation());

    // The add verification forgets the confirmation while the add-on is absent.
    EXPECT_TRUE(etape->EffectueEtapeSurContinuer());
    bool elevation = false;
    EXPECT_FALSE(integration.EstIntegrationInstallee(message, elevation));
    EXPECT_FALSE(Confirmation());
}

// Whether the add-on is found, and in which state, decides whether the user's
// confirmation still holds after a verification that fails.
TEST_F(TestsActivation, LaConfirmationNEstOublieeQueSiLExtensionEstAbsente) {
    // Only an absent add-on makes a failed check forget the confirmation; an inactive add-on, or
    // one the user disabled, keeps it.
    struct Cas {
        const char* nom;
        QByteArray extensions;
        bool confirmationApres;
    };
    const Cas cas[] = {
        {"absente", ExtensionsJson("autre@x.org", true), false},
        {"inactive", ExtensionsJson(kIdThunderbird, false), true},
        {"désactivée par l'utilisateur", ExtensionsJson(kIdThunderbird, false, true), true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        AjouteProfil(kProfilsThunderbird, "p0", c.extensions);
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        // The confirmation is stored after the integration is built, just before the check that
        // may clear it.
        ASSERT_TRUE(PseudoPrefsVireline::EcrisValeurPrefBooleen(
            "zarozezs.Thunderbird.Multiversions.x86.ActivationConnecteur", true));
        UniChaine message;
        bool elevation = false;
        EXPECT_FALSE(integration.EstIntegrationInstallee(message, elevation));
        EXPECT_EQ(Confirmation(), c.confirmationApres);
    }
}

// The machine's Thunderbird is played by a small program that writes one line
// each time it starts; the witness tells when every program started has ended.
TEST_F(TestsActivation, ContinuerDemarreLeClientReessayerJamais) {
    const QString marque = Racine() + "/demarre";
    // The client executable becomes a shell command that appends one line to the marker file at
    // each launch.
    ASSERT_TRUE(RoutinesProcessus::MetsProgramme("C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe",
                                                 {"/bin/sh", "-c", "echo lancé >> \"$1\"", "sh", marque}));
    AjouteProfil(kProfilsThunderbird, "p0", ExtensionsJson(kIdThunderbird, false));
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    const auto etape = EtapeActivation(integration);
    // Counts launches as lines in the marker file, or 0 while the file does not exist yet.
    const auto lancements = [&] {
        QFile f(marque);
        return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count('\n')) : 0;
    };
    const struct {
        const char* nom;
        bool ouvert;
        std::function<bool()> bouton;
        int lancements;
    } cas[] = {
        {"Réessayer", false, [&] { return etape->EffectueEtapeSurReessayer(); }, 0},
        {"Continuer", false, [&] { return etape->EffectueEtapeSurContinuer(); }, 1},
        {"Continuer, client ouvert", true, [&] { return etape->EffectueEtapeSurContinuer(); }, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.ouvert)
            Bureau::OuvreFenetre("MozillaWindowClass",
                                 "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe");
        // The witness is created before the button is pressed, so AttendsLaFin waits for every
        // program started by that press.
        TemoinLancements temoin;
        EXPECT_FALSE(c.bouton()) << "still inactive in the profile";
        ASSERT_TRUE(temoin.AttendsLaFin());
        EXPECT_EQ(lancements(), c.lancements);
    }
}

TEST_F(TestsActivation, PagesDesDirectivesSelonLaLangue) {
    const UniChemin specifique = RessourcesModuleBrevalto::DonneDossierRessources(true);
    for (const char* nom : {"ActivationConnecteurThunderbird_fr.md", "ActivationConnecteurThunderbird_en.md",
                            "ActivationConnecteurPostbox_fr.md", "VisibilitayConnecteurThunderbirdFr.md",
                            "VisibilitayConnecteurThunderbirdEn.md"})
        EcrisFichier(specifique + UniChaine(nom), nom);
    struct Cas {
        int langue;
        const char* identifiant;
        std::vector<const char*> pages;
    };
    // Language setting 1 expects the pages ending in _fr and Fr, and 3 those ending in _en and En.
    // The Postbox identifier gets only its activation page and no visibility page.
    const Cas cas[] = {
        {1,
         "Thunderbird.Multiversions.x86",
         {"ActivationConnecteurThunderbird_fr.md", "VisibilitayConnecteurThunderbirdFr.md"}},
        {3,
         "Thunderbird.Multiversions.x86",
         {"ActivationConnecteurThunderbird_en.md", "VisibilitayConnecteurThunderbirdEn.md"}},
        {1, "Postbox.Multiversions.x86", {"ActivationConnecteurPostbox_fr.md"}},
    };
    // Installed once, before the loop, and the cases never reset the machine, so this install
    // serves every case.
    InstalleClient("postbox.exe", "C:\\Program Files\\Postbox", "pe/postbox-7.0.exe");
    for (const Cas& c : cas) {
        ReglagesMachine::MetsLangue(c.langue);
        IntegrationThunderbirdWin integration(c.identifiant, nullptr);
        ListeEtapes etapes;
        integration.DonneEtapesAjout(etapes);
        std::vector<UniChaine> pages;
        for (const auto& etape : etapes)
            for (const auto& directive : etape->DonneInstruction()->directives)
                pages.push_back(directive->texte);
        EXPECT_EQ(pages, std::vector<UniChaine>(c.pages.begin(), c.pages.end())) << c.identifiant << c.langue;
    }
}

} // namespace
