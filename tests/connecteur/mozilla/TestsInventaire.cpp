/*
 * Checks how IntegrationThunderbirdWin reads what is installed in the Thunderbird profiles. It
 * covers the connector's state from each profile's extensions.json, versions read from install.rdf
 * or manifest files, and members read out of .xpi archives. The fixture's Etat helper writes one
 * profile per settings blob, builds a fresh integration and asks DonneEtatConnecteur, so each case
 * sees exactly the profiles it lists. Malformed, hostile or unreadable inputs are expected to end
 * in a fault or a fallback value, with faults journaled. The scan of the other profiles is
 * expected to go on.
 */
#include "FichiersMozilla.h"
#include "IntegrationThunderbirdWin.h"
#include "MachineMozillaDeTest.h"

#include <QFile>

namespace {

class TestsInventaire : public MachineMozillaDeTest {
protected:
    // The extensions.json written by a real Thunderbird, with our add-on's identifier.
    static QByteArray FichierThunderbirdReel() {
        QFile f(Donnee("thunderbird/extensions.json"));
        f.open(QIODevice::ReadOnly);
        return f.readAll().replace("connecteur@exemple.org", kIdThunderbird);
    }
    // Profiles are named p0.default, p1.default and so on, in the order given. Order matters
    // because the cases below expect the later profile to decide when several hold the connector.
    eEtatConnecteur Etat(const std::vector<QByteArray>& profils) {
        int numero = 0;
        for (const QByteArray& reglages : profils)
            AjouteProfil(kProfilsThunderbird, qPrintable(QStringLiteral("p%1.default").arg(numero++)),
                         reglages);
        IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
        return integration.DonneEtatConnecteur();
    }
};

// Wraps raw array elements in a minimal extensions.json. For example, Liste("{}") gives
// {"schemaVersion":35,"addons":[{}]}.
QByteArray Liste(const char* elements) {
    return QByteArray(R"({"schemaVersion":35,"addons":[)") + elements + "]}";
}

TEST_F(TestsInventaire, EtatDuConnecteur) {
    struct Cas {
        const char* nom;
        std::vector<QByteArray> profils;
        eEtatConnecteur etat;
    };
    const QByteArray actif = ExtensionsJson(kIdThunderbird, true);
    const QByteArray inactif = ExtensionsJson(kIdThunderbird, false);
    // Per these cases, an active of 1 gives Actif, 0.5 gives Inactif, a missing active gives
    // Inactif and a text "true" gives Absent. An element without an id is skipped. A non-object
    // element, or an id that is not text, makes the profile read as Absent. Invalid JSON in one
    // profile does not hide an active connector in another.
    const Cas cas[] = {
        {"actif", {actif}, Actif},
        {"inactif", {inactif}, Inactif},
        {"le dernier profil décide", {actif, inactif}, Inactif},
        {"le dernier profil décide encore", {inactif, actif}, Actif},
        {"une autre extension", {ExtensionsJson("autre@x.org", true)}, Absent},
        {"aucun profil", {}, Absent},
        {"active 1", {Liste(R"({"id":"connecteur-thunderbird@brevalto.com","active":1})")}, Actif},
        {"active 0.5", {Liste(R"({"id":"connecteur-thunderbird@brevalto.com","active":0.5})")}, Inactif},
        {"active texte", {Liste(R"({"id":"connecteur-thunderbird@brevalto.com","active":"true"})")}, Absent},
        {"sans active", {Liste(R"({"id":"connecteur-thunderbird@brevalto.com"})")}, Inactif},
        {"sans id",
         {Liste(R"({"active":true},{"id":"connecteur-thunderbird@brevalto.com","active":true})")},
         Actif},
        {"sans addons", {R"({"schemaVersion":35})"}, Absent},
        {"json invalide ailleurs", {actif, "{pas du json"}, Actif},
        {"élément qui n'est pas un objet",
         {Liste(R"(3,{"id":"connecteur-thunderbird@brevalto.com","active":true})")},
         Absent},
        {"id qui n'est pas un texte", {Liste(R"({"id":7,"active":true})")}, Absent},
        {"racine qui n'est pas un objet", {"[1,2]"}, Absent},
        {"Thunderbird réel", {FichierThunderbirdReel()}, Inactif},
    };
    // TearDown then SetUp give each case an empty machine, so profiles from earlier cases do not
    // leak in.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        EXPECT_EQ(Etat(c.profils), c.etat);
    }
}

TEST_F(TestsInventaire, UnFichierIllisibleEstJournaliseEtLesAutresSontLus) {
    AjouteProfil(kProfilsThunderbird, "a.default", "{pas du json");
    AjouteProfil(kProfilsThunderbird, "b.default", ExtensionsJson(kIdThunderbird, true));
    // c.default first gets a normal profile. Its extensions.json is then replaced by a folder
    // after the integration is built, so the open fails at query time instead of the parse.
    const UniChemin illisible =
        AjouteProfil(kProfilsThunderbird, "c.default", "{}") + UniChaine("extensions.json");
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    ASSERT_TRUE(QFile::remove(Hote(illisible)));
    ASSERT_TRUE(QDir().mkpath(Hote(illisible))); // a folder where the file should be
    // Only the journal lines written by the query below are compared.
    const size_t avant = LignesJournal().size();
    EXPECT_EQ(integration.DonneEtatConnecteur(), Actif);
    const std::vector<QString> lignes = LignesJournal();
    const QString profils = UniChaine(kProfilsThunderbird).DonneQString();
    // Each unreadable file is expected to log two lines: its own failure (a parse exception for a,
    // an open failure for c), then the common unreadable line. b still yields Actif.
    const std::vector<QString> attendu = {
        "\tException inattendue lors de la lecture du fichier :" + profils + "\\a.default\\extensions.json",
        "\tÉchec : un fichier du profil est illisible : " + profils + "\\a.default\\extensions.json",
        "\tÉchec à l’ouverture du fichier :" + profils + "\\c.default\\extensions.json",
        "\tÉchec : un fichier du profil est illisible : " + profils + "\\c.default\\extensions.json",
    };
    EXPECT_EQ(std::vector<QString>(lignes.begin() + static_cast<long>(avant), lignes.end()), attendu);
}

TEST_F(TestsInventaire, DesFichiersHostilesNeFontQueDesFautes) {
    // profond nests 200000 brackets. enorme places a 20 << 20 = 20971520 byte description before
    // the connector's entry, so the reader must get past it to find Actif.
    const QByteArray profond = QByteArray(200000, '[') + QByteArray(200000, ']');
    const QByteArray enorme =
        Liste(QByteArray(R"({"id":"autre@x.org","description":")") + QByteArray(20 << 20, 'x') +
              R"("},{"id":"connecteur-thunderbird@brevalto.com","active":true})");
    struct Cas {
        const char* nom;
        QByteArray reglages;
        eEtatConnecteur etat;
    };
    // A document cut to 60 bytes reads as Absent. A non-UTF-8 byte in an unrelated name still
    // gives Actif. An addons object whose member is a string, not an add-on object, gives Absent.
    const Cas cas[] = {
        {"tronqué", ExtensionsJson(kIdThunderbird, true).left(60), Absent},
        {"pas utf-8",
         Liste("{\"id\":\"connecteur-thunderbird@brevalto.com\",\"active\":true,\"name\":\"caf\xe9\"}"),
         Actif},
        {"très imbriqué", profond, Absent},
        {"énorme", enorme, Actif},
        {"mauvaise forme", R"({"addons":{"id":"connecteur-thunderbird@brevalto.com"}})", Absent},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TearDown();
        SetUp();
        EXPECT_EQ(Etat({c.reglages}), c.etat);
    }
}

TEST_F(TestsInventaire, VersionsDesFichiersDExtension) {
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    struct Cas {
        const char* nom;
        QByteArray contenu;
        bool json;
        const char* version;
    };
    // The RDF version is taken from the em:version element text with its spaces kept. The
    // attribute form, malformed XML and deep nesting all give an empty string. With the flag set,
    // only a text "version" member of the JSON manifest is returned.
    const Cas cas[] = {
        {"rdf", Rdf("2.1"), false, "2.1"},
        {"rdf avec espaces", Rdf(" 2.1 "), false, " 2.1 "},
        {"rdf en attribut",
         "<RDF xmlns:em=\"http://www.mozilla.org/2004/em-rdf#\"><Description em:version=\"2.1\"/></RDF>",
         false, ""},
        {"rdf malformé", "<RDF><Description><em:version>2.1</Description>", false, ""},
        {"rdf très imbriqué", "<RDF>" + QByteArray(100000, 'x').replace("x", "<a>") + "</RDF>", false, ""},
        {"manifest", R"({"version":"3.2.0"})", true, "3.2.0"},
        {"manifest sans version", R"({"name":"x"})", true, ""},
        {"manifest version nombre", R"({"version":3})", true, ""},
        {"manifest invalide", "{", true, ""},
    };
    for (const Cas& c : cas) {
        // The same path is overwritten for every case, so each read sees only that case's content.
        EcrisFichier("C:\\extension\\fichier", c.contenu);
        EXPECT_EQ(integration.DonneVersionInstallRdf("C:\\extension\\fichier", c.json), UniChaine(c.version))
            << c.nom;
    }
    EXPECT_TRUE(integration.DonneVersionInstallRdf("C:\\extension\\absent", false).EstVide());
}

TEST_F(TestsInventaire, MembresDesPaquets) {
    EcrisFichier("C:\\a.xpi", Paquet(kIdThunderbird, "3.2.0"));
    EcrisFichier("C:\\sans-manifeste.xpi", OctetsZip({{"autre.txt", "x"}}));
    EcrisFichier("C:\\manifeste-invalide.xpi", OctetsZip({{"manifest.json", "{pas du json"}}));
    // The manifest starts with a UTF-8 byte order mark and a // comment line. The JSON reader is
    // still expected to get version 1.0 from it.
    EcrisFichier("C:\\commentaire.xpi",
                 OctetsZip({{"manifest.json", "\xEF\xBB\xBF// note\n{\"version\":\"1.0\"}"}}));
    EXPECT_EQ(DonneJsonFichierArchive("C:\\a.xpi", "manifest.json").at("version"), "3.2.0");
    EXPECT_EQ(DonneJsonFichierArchive("C:\\commentaire.xpi", "manifest.json").at("version"), "1.0");
    EXPECT_TRUE(DonneJsonFichierArchive("C:\\sans-manifeste.xpi", "manifest.json").is_null());
    EXPECT_TRUE(DonneJsonFichierArchive("C:\\manifeste-invalide.xpi", "manifest.json").is_null());
    // A missing member, unparsable JSON and a missing archive all give a null JSON value rather
    // than an exception.
    EXPECT_TRUE(DonneJsonFichierArchive("C:\\absent.xpi", "manifest.json").is_null());
    // The raw content comes back without the byte order mark but with the comment line kept.
    EXPECT_EQ(DonneContenuFichierArchive("C:\\commentaire.xpi", "manifest.json", false),
              UniChaine("// note\n{\"version\":\"1.0\"}"));
    EXPECT_TRUE(DonneContenuFichierArchive("C:\\a.xpi", "install.rdf", true).EstVide());
}

} // namespace
