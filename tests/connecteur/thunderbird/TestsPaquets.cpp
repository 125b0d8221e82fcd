/*
 * Tests how IntegrationThunderbirdWin chooses the connector package for a client's version, reads
 * the connector version already present in the client's profiles, and copies or deletes the
 * package in each profile. Each test first builds a fake machine through the MachineMozillaDeTest
 * fixture, with the client executable, the agent and the profiles. It then constructs an
 * integration and checks its answers, the files left in the profiles and the journal's last lines.
 * Table-driven tests call TearDown then SetUp at the start of every case, so files written by one
 * case never reach the next.
 */
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"
#include "RoutinesFichier.h"

namespace {

// Adds only a path helper to the machine fixture; all installation helpers come from
// MachineMozillaDeTest.
class TestsPaquets : public MachineMozillaDeTest {
protected:
    // Each + appends one path component, so ExtensionsDe("a") is the Thunderbird profiles root,
    // then "a", then "extensions"; the tests append package or folder names to it.
    UniChemin ExtensionsDe(const char* profil) const {
        return UniChemin(kProfilsThunderbird) + UniChaine(profil) + UniChaine("extensions");
    }
};

// The table fixes, per client executable, whether the client counts as present, which package it
// gets, the connector version, and whether a step titled "Affichage du connecteur" is among the
// add steps. From the rows: 67.0 is absent; 68.0 gets the 68+ package; 69.0 and 77.0 are present
// with no package; 78.0, 91.0 and 102.0 share the 78+ package and the visibility step. 103.0 is
// absent but still gets the step. The Postbox rows return the same package name even for the
// absent 6.9 and 8.0.
TEST_F(TestsPaquets, PaquetEtAdmissionSelonLaVersion) {
    struct Cas {
        const char* identifiant;
        const char* pe;
        bool present;
        const char* paquet;
        const char* versionConnecteur;
        bool visibilite;
    };
    const Cas cas[] = {
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-67.0.exe", false, "", "", false},
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-68.0.exe", true, "Brevalto.Thunderbird.68+.xpi",
         "3.2.0", false},
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-69.0.exe", true, "", "", false},
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-77.0.exe", true, "", "", false},
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-78.0.exe", true, "Brevalto.Thunderbird.78+.xpi",
         "3.2.0", true},
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-91.0.exe", true, "Brevalto.Thunderbird.78+.xpi",
         "3.2.0", true},
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-102.0.exe", true, "Brevalto.Thunderbird.78+.xpi",
         "3.2.0", true},
        {"Thunderbird.Multiversions.x86", "pe/thunderbird-103.0.exe", false, "", "", true},
        {"Postbox.Multiversions.x86", "pe/postbox-6.9.exe", false, "Brevalto.Postbox.7.xpi", "3.2.0", false},
        {"Postbox.Multiversions.x86", "pe/postbox-7.0.exe", true, "Brevalto.Postbox.7.xpi", "3.2.0", false},
        {"Postbox.Multiversions.x86", "pe/postbox-7.9.exe", true, "Brevalto.Postbox.7.xpi", "3.2.0", false},
        {"Postbox.Multiversions.x86", "pe/postbox-8.0.exe", false, "Brevalto.Postbox.7.xpi", "3.2.0", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pe);
        // Resetting before each case, rather than after, also clears whatever the fixture's own
        // SetUp built before the loop.
        TearDown();
        SetUp();
        InstalleAgent("3.2.0");
        // Postbox identifiers install their executable under their own program folder; every other
        // identifier goes through InstalleThunderbird.
        if (UniChaine(c.identifiant).Contient("Postbox"))
            InstalleClient("postbox.exe", "C:\\Program Files\\Postbox", c.pe);
        else
            InstalleThunderbird(c.pe);
        IntegrationThunderbirdWin integration(c.identifiant, nullptr);
        EXPECT_EQ(integration.LogicielEstPresent(), c.present);
        EXPECT_EQ(integration.DonneNomPaquetConnecteur(), UniChaine(c.paquet));
        EXPECT_EQ(integration.DonneVersionIntegration(), UniChaine(c.versionConnecteur));
        ListeEtapes etapes;
        integration.DonneEtapesAjout(etapes);
        // The visibility step is recognised only by its title, so renaming that title changes this
        // expectation.
        const bool visibilite = std::any_of(etapes.begin(), etapes.end(), [](const auto& e) {
            return e->DonneTitre() == UniChaine("Affichage du connecteur");
        });
        EXPECT_EQ(visibilite, c.visibilite);
    }
}

// Checks which version DonneVersionIntegrationInstallee reports across several profiles, with the
// agent at 3.2.0. A profile older than the agent wins in either order (3.2.0 and 2.0 give 2.0).
// Two up-to-date profiles give 3.3. A package under the old name is still read. An unpacked folder
// holding install.rdf, and a package without install.rdf, both give an empty version. A missing
// profile also gives an empty version.
TEST_F(TestsPaquets, VersionInstalleeDansLesProfils) {
    struct Cas {
        const char* nom;
        // Each entry holds a profile name, a path under that profile's extensions folder, and the
        // bytes to write there.
        std::vector<FichierExtension> profils; // one file in each profile
        const char* version;
    };
    const char* paquet = "connecteur-thunderbird@brevalto.com.xpi";
    // The older package file name, which installation is expected to replace (see
    // InstallationRemplaceLAncienPaquet).
    const char* ancien = "brevalto-thunderbird-windows@brevalto.com.xpi";
    const Cas cas[] = {
        {"à jour puis ancienne",
         {{"a", paquet, Paquet(kIdThunderbird, "3.2.0")}, {"b", paquet, Paquet(kIdThunderbird, "2.0")}},
         "2.0"},
        {"ancienne puis à jour",
         {{"a", paquet, Paquet(kIdThunderbird, "2.0")}, {"b", paquet, Paquet(kIdThunderbird, "3.2.0")}},
         "2.0"},
        {"deux à jour",
         {{"a", paquet, Paquet(kIdThunderbird, "3.3")}, {"b", paquet, Paquet(kIdThunderbird, "3.2.0")}},
         "3.3"},
        {"ancien nom seul", {{"a", ancien, Paquet(kIdThunderbird, "1.0", true)}}, "1.0"},
        {"dossier déplié non lu",
         {{"a", "connecteur-thunderbird@brevalto.com\\install.rdf", Rdf("1.5")}},
         ""},
        {"rdf non ascii",
         {{"a", paquet,
           OctetsZip({{"install.rdf",
                       Rdf("2.5").replace(
                           "<em:version>",
                           "<em:description>Écrit à Montréal — « café »</em:description><em:version>")}})}},
         "2.5"},
        {"texte après le rdf",
         {{"a", paquet, OctetsZip({{"install.rdf", Rdf("2.6") + "<!-- fin --> reste <non fermé"}})}},
         "2.6"},
        {"paquet sans version", {{"a", paquet, OctetsZip({{"autre.txt", "x"}})}}, ""},
        {"aucun", {}, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        InstalleThunderbird();
        InstalleAgent("3.2.0");
        for (const FichierExtension& p : c.profils) {
            // The extensions.json lists only an unrelated add-on, so the version reported must
            // come from the package file on disk.
            AjouteProfil(kProfilsThunderbird, p.profil, ExtensionsJson("x@y.z", true));
            EcrisExtension(kProfilsThunderbird, p);
        }
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        EXPECT_EQ(integration.DonneVersionIntegrationInstallee(), UniChaine(c.version));
    }
}

// Exercises the RDF reader directly. A version follows non-ASCII text, a bare "<RDF>" yields an
// empty version, and a package path that does not exist also yields an empty version rather than
// an error.
TEST_F(TestsPaquets, VersionDUnTexteRdf) {
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    // fromUtf8 turns the bytes into proper characters, so the é and ✓ reach the parser as text and
    // not as raw bytes.
    EXPECT_EQ(integration.DonneVersionTexteRdf(UniChaine(QString::fromUtf8(
                  Rdf("4.0").replace("<em:version>", "<em:name>Zoé ✓</em:name><em:version>")))),
              UniChaine("4.0"));
    EXPECT_TRUE(integration.DonneVersionTexteRdf("<RDF>").EstVide());
    EXPECT_TRUE(integration.DonneVersionPaquet("C:\\absent.xpi").EstVide());
}

// Profile "a" holds the package under its old name and profile "b" holds an unpacked folder. After
// one install, both must hold only the current package at the agent's version.
TEST_F(TestsPaquets, InstallationRemplaceLAncienPaquet) {
    InstalleThunderbird();
    InstalleAgent("3.2.0");
    AjouteProfil(kProfilsThunderbird, "a", ExtensionsJson("x@y.z", true));
    AjouteProfil(kProfilsThunderbird, "b", ExtensionsJson("x@y.z", true));
    EcrisFichier(ExtensionsDe("a") + UniChaine("brevalto-thunderbird-windows@brevalto.com.xpi"),
                 Paquet(kIdThunderbird, "1.0"));
    // Writing a manifest inside the folder creates the unpacked folder that installation must
    // remove.
    EcrisFichier(ExtensionsDe("b") + UniChaine("connecteur-thunderbird@brevalto.com\\manifest.json"), "{}");
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_EQ(integration.DonneVersionIntegrationInstallee(), UniChaine("1.0"));
    // The installed version goes from 1.0 to 3.2.0 across this call.
    EXPECT_TRUE(integration.InstalleConnecteur());
    EXPECT_EQ(integration.DonneVersionIntegrationInstallee(), UniChaine("3.2.0"));
    EXPECT_FALSE(RoutinesFichier::FichierExiste(ExtensionsDe("a") +
                                                UniChaine("brevalto-thunderbird-windows@brevalto.com.xpi")));
    EXPECT_FALSE(
        RoutinesFichier::FichierExiste(ExtensionsDe("b") + UniChaine("connecteur-thunderbird@brevalto.com")));
    for (const char* profil : {"a", "b"})
        EXPECT_EQ(LisFichier(ExtensionsDe(profil) + UniChaine("connecteur-thunderbird@brevalto.com.xpi")),
                  Paquet(kIdThunderbird, "3.2.0"));
}

// A copy that fails stops the installation there: the profiles after it keep
// what they had, and the journal says which copy failed.
TEST_F(TestsPaquets, UneCopieEchoueeArreteLInstallation) {
    // Profiles are added in the order a, b, c, and the expectations rely on them being handled in
    // that order.
    InstalleThunderbird();
    InstalleAgent("3.2.0");
    const UniChaine nom("connecteur-thunderbird@brevalto.com.xpi");
    for (const char* profil : {"a", "b", "c"}) {
        AjouteProfil(kProfilsThunderbird, profil, ExtensionsJson(kIdThunderbird, true));
        EcrisFichier(ExtensionsDe(profil) + nom, Paquet(kIdThunderbird, "1.0"));
    }
    const UniChemin protege = ExtensionsDe("b") + nom;
    // A read-only package in "b" makes the copy into "b" fail. Profile "a", handled before it, is
    // already updated, while "c" keeps 1.0.
    ASSERT_TRUE(RoutinesFichier::MetsLectureSeule(protege, true));
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_FALSE(integration.InstalleConnecteur());
    EXPECT_EQ(LisFichier(ExtensionsDe("a") + nom), Paquet(kIdThunderbird, "3.2.0"));
    EXPECT_EQ(LisFichier(protege), Paquet(kIdThunderbird, "1.0"));
    EXPECT_EQ(LisFichier(ExtensionsDe("c") + nom), Paquet(kIdThunderbird, "1.0")) << "never reached";
    const std::vector<QString> lignes = LignesJournal();
    ASSERT_FALSE(lignes.empty());
    // The failure line is the journal's last, and it ends with the full path of the copy that
    // failed.
    EXPECT_EQ(lignes.back(), "\tÉchec : la copie du connecteur dans le profil a échoué : " +
                                 (ExtensionsDe("b") + nom).DonneQString());
}

// Postbox's older package has the name of the current one: an update replaces it.
TEST_F(TestsPaquets, UneMiseAJourPostboxGardeLeNouveauPaquet) {
    InstalleClient("postbox.exe", "C:\\Program Files\\Postbox", "pe/postbox-7.0.exe");
    InstalleAgent("3.2.0");
    // AjouteProfil returns the profile's folder, so the package path is built directly under it.
    const UniChemin paquet = AjouteProfil(kProfilsPostbox, "p.default", ExtensionsJson(kIdPostbox, true)) +
                             UniChaine("extensions\\connecteur-postbox@brevalto.com.xpi");
    EcrisFichier(paquet, Paquet(kIdPostbox, "1.0"));
    IntegrationThunderbirdWin integration("Postbox.Multiversions.x86", nullptr);
    // The older same-named file is read as 1.0 before the update, and is overwritten in place by
    // it.
    EXPECT_EQ(integration.DonneVersionIntegrationInstallee(), UniChaine("1.0"));
    EXPECT_TRUE(integration.InstalleConnecteur());
    EXPECT_EQ(LisFichier(paquet), Paquet(kIdPostbox, "3.2.0"));
    EXPECT_EQ(integration.DonneVersionIntegrationInstallee(), UniChaine("3.2.0"));
}

// A file bearing the unpacked connector's name (the client's pointer to an
// add-on kept elsewhere) counts as the connector, so removal deletes it too.
TEST_F(TestsPaquets, LeRetraitEnleveUnFichierAuNomDuConnecteurDeplie) {
    InstalleThunderbird();
    const UniChemin extensions =
        AjouteProfil(kProfilsThunderbird, "a", ExtensionsJson(kIdThunderbird, true)) +
        UniChaine("extensions");
    const UniChemin pointeur = extensions + UniChaine("connecteur-thunderbird@brevalto.com");
    // The pointer is a plain file whose content is another folder's path, not a folder itself.
    EcrisFichier(pointeur, "C:\\Ailleurs\\connecteur\n");
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    // The profile state is read again before each query, so EstConnecteurDansUnProfil reflects the
    // disk at that moment: true before removal, false after.
    integration.InitialiseVersionIntegrationInstallay();
    ASSERT_TRUE(integration.EstConnecteurDansUnProfil());
    EXPECT_TRUE(integration.DesinstalleConnecteur());
    EXPECT_FALSE(RoutinesFichier::FichierExiste(pointeur));
    integration.InitialiseVersionIntegrationInstallay();
    EXPECT_FALSE(integration.EstConnecteurDansUnProfil());
}

// Postbox has no unpacked form: a folder of that name is not the connector's and stays.
TEST_F(TestsPaquets, PostboxNeTouchePasAUnDossierDeplie) {
    InstalleClient("postbox.exe", "C:\\Program Files\\Postbox", "pe/postbox-7.0.exe");
    InstalleAgent("3.2.0");
    const UniChemin extensions =
        AjouteProfil(kProfilsPostbox, "p.default", ExtensionsJson(kIdPostbox, true)) +
        UniChaine("extensions");
    // A folder under the connector's name holding a manifest. Neither installation nor removal may
    // touch it.
    const UniChemin deplie = extensions + UniChaine("connecteur-postbox@brevalto.com\\manifest.json");
    EcrisFichier(deplie, "{}");
    IntegrationThunderbirdWin integration("Postbox.Multiversions.x86", nullptr);
    EXPECT_TRUE(integration.InstalleConnecteur());
    EXPECT_EQ(LisFichier(extensions + UniChaine("connecteur-postbox@brevalto.com.xpi")),
              Paquet(kIdPostbox, "3.2.0"));
    EXPECT_TRUE(integration.DesinstalleConnecteur());
    EXPECT_FALSE(
        RoutinesFichier::FichierExiste(extensions + UniChaine("connecteur-postbox@brevalto.com.xpi")));
    // After the install wrote the .xpi beside it and the removal deleted that .xpi, the folder's
    // file still holds its original content.
    EXPECT_EQ(LisFichier(deplie), "{}");
}

// Without a package to copy, the working connector stays, and the cause says
// why: no package for that version, none in the agent's folder, or one that
// cannot be read.
TEST_F(TestsPaquets, SansPaquetAInstallerRienNeChangeEtLaCauseLeDit) {
    // The path where the agent keeps the 78+ package. Case two never installs the agent, so the
    // file is missing. Case three writes plain text over it, so it is unreadable. Case one uses
    // version 77, for which no package exists at all.
    const char* const kPaquet78 =
        "C:\\Program Files\\Vireline\\Zarozezs\\Thunderbird\\Brevalto.Thunderbird.78+.xpi";
    const struct {
        const char* executable;
        bool agent;
        // When not null, this text replaces the package the agent just installed.
        const char* paquetInstalle; // written over the agent's package
        const char* cause;
    } cas[] = {
        {"pe/thunderbird-77.0.exe", true, nullptr, "aucun paquet du connecteur pour Thunderbird 77"},
        {"pe/thunderbird-91.0.exe", false, nullptr,
         "le paquet du connecteur est introuvable : C:\\Program Files\\Vireline\\Zarozezs\\Thunderbird\\"
         "Brevalto.Thunderbird.78+.xpi"},
        {"pe/thunderbird-91.0.exe", true, "pas un zip",
         "le paquet du connecteur est illisible : C:\\Program Files\\Vireline\\Zarozezs\\Thunderbird\\"
         "Brevalto.Thunderbird.78+.xpi"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cause);
        TearDown();
        SetUp();
        InstalleThunderbird(c.executable);
        if (c.agent)
            InstalleAgent("3.2.0");
        if (c.paquetInstalle)
            EcrisFichier(kPaquet78, c.paquetInstalle);
        AjouteProfil(kProfilsThunderbird, "a", ExtensionsJson(kIdThunderbird, true));
        const UniChemin enPlace = ExtensionsDe("a") + UniChaine("connecteur-thunderbird@brevalto.com.xpi");
        EcrisFichier(enPlace, Paquet(kIdThunderbird, "3.0"));
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        EXPECT_FALSE(integration.InstalleConnecteur());
        EXPECT_EQ(LisFichier(enPlace), Paquet(kIdThunderbird, "3.0")) << "the working connector stays";
        const std::vector<QString> lignes = LignesJournal();
        ASSERT_GE(lignes.size(), 2u);
        // The journal must end with the install header followed by a failure line holding the
        // case's cause.
        EXPECT_EQ(std::vector<QString>(lignes.end() - 2, lignes.end()),
                  (std::vector<QString>{
                      "IntegrationThunderbird::InstalleConnecteur -  < Thunderbird.Multiversions.x86 >",
                      QString("\tÉchec : ") + c.cause}));
    }
}

// Removal reports success when there is no profile at all. Unlike installation, a failure in "b"
// does not stop it: "c" is still cleared, yet the overall result is false.
TEST_F(TestsPaquets, RetraitDansChaqueProfil) {
    InstalleThunderbird();
    {
        IntegrationThunderbirdWin sansProfil("Thunderbird.Multiversions.x86", nullptr);
        EXPECT_TRUE(sansProfil.DesinstalleConnecteur());
    }
    for (const char* profil : {"a", "b", "c"}) {
        AjouteProfil(kProfilsThunderbird, profil, ExtensionsJson(kIdThunderbird, true));
        EcrisFichier(ExtensionsDe(profil) + UniChaine("connecteur-thunderbird@brevalto.com.xpi"),
                     Paquet(kIdThunderbird, "3.2.0"));
    }
    const UniChemin protege = ExtensionsDe("b") + UniChaine("connecteur-thunderbird@brevalto.com.xpi");
    ASSERT_TRUE(RoutinesFichier::MetsLectureSeule(protege, true));
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    EXPECT_FALSE(integration.DesinstalleConnecteur());
    EXPECT_FALSE(RoutinesFichier::FichierExiste(ExtensionsDe("a") +
                                                UniChaine("connecteur-thunderbird@brevalto.com.xpi")));
    EXPECT_TRUE(RoutinesFichier::FichierExiste(protege));
    EXPECT_FALSE(RoutinesFichier::FichierExiste(ExtensionsDe("c") +
                                                UniChaine("connecteur-thunderbird@brevalto.com.xpi")));
}

} // namespace
