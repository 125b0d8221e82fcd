/*
 * Checks each built connector package, a zip archive under the build's extension folder. Membres
 * opens an archive with libzip's consistency checks and reads every member into memory; the
 * parameterized tests use it and Manifeste to check the manifest's fields, the files it names and
 * the icon sizes, and whether install.rdf is present. The older-client package's install.rdf must
 * carry the same version as its manifest. The last test extracts each package's background.js and
 * runs it with the program given by PROGRAMME_NODE and the script ESSAI_ARRIERE_PLAN, and expects
 * exit code 0.
 */
#include "MachineDeTest.h"
#include "RoutinesGeneralesQt.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gmock/gmock.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <zip.h>

namespace {

using nlohmann::json;

struct CasPaquet {
    const char* nom;
    const char* fichier;
    const char* identifiant;
    const char* versionMinimale;
    // The exact strict_min_version string the gecko settings must give.
    bool avecInstallRdf;
};

const CasPaquet kPaquets[] = {
    {"Thunderbird78", "Brevalto.Thunderbird.78+.xpi", "connecteur-thunderbird@brevalto.com", "78.0", false},
    {"Thunderbird68", "Brevalto.Thunderbird.68+.xpi", "connecteur-thunderbird@brevalto.com", "68.0", true},
    {"Postbox7", "Brevalto.Postbox.7.xpi", "connecteur-postbox@brevalto.com", "7.0", false},
};

QString CheminPaquet(const char* fichier) {
    // Paths are resolved through Binaire under the build's "extension/" folder.
    return Binaire(QStringLiteral("extension/") + fichier);
}

// Every member of the archive, read with the consistency checks of the zip library.
std::map<std::string, QByteArray> Membres(const QString& archive) {
    std::map<std::string, QByteArray> membres;
    int erreur = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening, so a damaged
    // central directory fails here.
    zip_t* zip = zip_open(archive.toLocal8Bit().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erreur);
    EXPECT_NE(zip, nullptr) << "archive zip invalide : " << archive.toStdString() << " (erreur " << erreur
                            << ")";
    if (!zip)
        return membres;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t etat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &etat);
        QByteArray octets(static_cast<int>(etat.size), '\0');
        zip_file_t* membre = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        EXPECT_NE(membre, nullptr) << etat.name;
        if (membre) {
            EXPECT_EQ(zip_fread(membre, octets.data(), etat.size), static_cast<zip_int64_t>(etat.size))
                << etat.name;
            zip_fclose(membre);
        }
        // Keys are member names as stored in the archive, folder prefixes included, which is how
        // the manifest refers to them.
        membres[etat.name] = octets;
    }
    zip_close(zip);
    return membres;
}

class TestsPaquets : public MachineDeTest, public ::testing::WithParamInterface<CasPaquet> {
protected:
    // The manifest as the connector module reads it, through the toolkit, from a machine's drive.
    json Manifeste(const char* fichier) const {
        const UniChemin paquet = UniChemin("C:\\Paquets") + fichier;
        // The package is first copied onto the machine's drive C so that it is read the same way
        // the module reads it.
        CopieDonnee(CheminPaquet(fichier), paquet);
        UniChaine texte;
        EXPECT_TRUE(RoutinesGeneralesQt::DonneContenuFichier(paquet, "manifest.json", UniChaine::UTF8,
                                                             RoutinesGeneralesQt::FormatTexte, texte));
        // Exceptions are off, so non-strict JSON gives a discarded value, and the is_object check
        // in the test reports it.
        return json::parse(texte.PreteCString(), nullptr, false);
    }
};

TEST_P(TestsPaquets, LeManifesteNommeLeModuleEtLaVersionDuConnecteur) {
    const CasPaquet& cas = GetParam();
    const json manifeste = Manifeste(cas.fichier);
    ASSERT_TRUE(manifeste.is_object()) << "manifest.json n’est pas du JSON strict";
    // value() gives the default when the key is missing, so a missing key yields 0 and fails just
    // like a wrong number.
    EXPECT_EQ(manifeste.value("manifest_version", 0), 2);
    EXPECT_EQ(manifeste.value("version", ""), VERSION_CONNECTEUR);
    EXPECT_FALSE(manifeste.value("name", "").empty());
    const json gecko = manifeste.at("browser_specific_settings").at("gecko");
    EXPECT_EQ(gecko.value("id", ""), cas.identifiant);
    EXPECT_EQ(gecko.value("strict_min_version", ""), cas.versionMinimale);
    // Turning this into a string vector throws if "permissions" is not an array of strings, and
    // the test then fails.
    const std::vector<std::string> permissions = manifeste.at("permissions");
    // The two permissions may appear in any order, among others.
    EXPECT_THAT(permissions, ::testing::IsSupersetOf({"nativeMessaging", "compose"}));
    EXPECT_FALSE(manifeste.at("compose_action").value("default_title", "").empty());
}

TEST_P(TestsPaquets, LesFichiersNommesParLeManifesteSontDansLArchive) {
    const CasPaquet& cas = GetParam();
    const std::map<std::string, QByteArray> membres = Membres(CheminPaquet(cas.fichier));
    // Read straight from the archive, with exceptions on; a missing manifest.json throws from
    // at().
    const json manifeste = json::parse(membres.at("manifest.json").toStdString());

    const std::vector<std::string> scripts = manifeste.at("background").at("scripts");
    ASSERT_FALSE(scripts.empty());
    for (const std::string& script : scripts)
        EXPECT_TRUE(membres.count(script)) << script;

    // Each icon is a PNG image of the size it is declared for.
    for (const json& icones : {manifeste.at("icons"), manifeste.at("compose_action").at("default_icon")}) {
        ASSERT_FALSE(icones.empty());
        // Keys are sizes written as strings: "48" goes through stoi to 48, and the image must be
        // 48 by 48; a PNG that fails to decode gives a null image and fails.
        for (const auto& [taille, chemin] : icones.items()) {
            ASSERT_TRUE(membres.count(chemin.get<std::string>())) << chemin;
            const QImage image = QImage::fromData(membres.at(chemin.get<std::string>()), "PNG");
            EXPECT_EQ(image.size(), QSize(std::stoi(taille), std::stoi(taille))) << chemin;
        }
    }
    // Only the package that carries the flag may contain install.rdf, and then only once.
    EXPECT_EQ(membres.count("install.rdf"), cas.avecInstallRdf ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Connecteurs, TestsPaquets, ::testing::ValuesIn(kPaquets),
                         [](const ::testing::TestParamInfo<CasPaquet>& cas) { return cas.param.nom; });

// The package for Thunderbird 68 also carries an install.rdf, read before manifest.json.
TEST(TestsInstallRdf, InstallRdfPorteLaMemeVersionQueLeManifeste) {
    const std::map<std::string, QByteArray> membres = Membres(CheminPaquet("Brevalto.Thunderbird.68+.xpi"));
    std::istringstream flux(membres.at("install.rdf").toStdString());
    // The XML tree keeps prefixed element names as written, so "em:version" is a single path step.
    boost::property_tree::ptree rdf;
    boost::property_tree::read_xml(flux, rdf);
    EXPECT_EQ(rdf.get<std::string>("RDF.Description.em:version"), VERSION_CONNECTEUR);
    EXPECT_EQ(rdf.get<std::string>("RDF.Description.em:id"), "connecteur-thunderbird@brevalto.com");
    const json manifeste = json::parse(membres.at("manifest.json").toStdString());
    // Compared against the manifest inside the same archive, so both metadata files carry one
    // version.
    EXPECT_EQ(rdf.get<std::string>("RDF.Description.em:version"), manifeste.at("version"));
}

// The background script, as the package carries it, run against an imitation of
// the client's API: a click sends the message to the agent's host and the agent's
// answer goes back into the compose window.
TEST(TestsArrierePlan, LeBoutonEnvoieLeMessageALAgentEtRemetSaCorrection) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    for (const CasPaquet& cas : kPaquets) {
        const std::map<std::string, QByteArray> membres = Membres(CheminPaquet(cas.fichier));
        // One temporary path is reused for every package; each pass overwrites the script written
        // before.
        const QString script = dossier.filePath(QStringLiteral("background.js"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(membres.at("background.js"));
        f.close();

        QProcess node;
        node.start(QStringLiteral(PROGRAMME_NODE), {QStringLiteral(ESSAI_ARRIERE_PLAN), script});
        // Waits at most 60 seconds; a run that does not finish fails for that package.
        ASSERT_TRUE(node.waitForFinished(60000)) << cas.fichier;
        // On failure, both of the process's output streams are attached to the message.
        EXPECT_EQ(node.exitCode(), 0) << cas.fichier << " : " << node.readAllStandardOutput().toStdString()
                                      << node.readAllStandardError().toStdString();
    }
}

} // namespace
