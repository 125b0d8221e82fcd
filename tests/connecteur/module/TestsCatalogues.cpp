/*
 * Checks the translation catalogues. Both English catalogues turn each French message into its
 * English text, and the French one returns any message unchanged, including one it does not know.
 * ChargeCatalogues fills a table of kNombreEntreesCatalogues slots with en_CA, en and fr in that
 * order and leaves the rest null. Once the first slot is filled, later calls change nothing. Each
 * compiled .mo file must also exist as an uncompressed Qt resource with the same bytes as the file
 * in DOSSIER_CATALOGUES.
 */
#include "Catalogues.h"
#include "MachineDeTest.h"
#include "ReglagesMachine.h"

#include <QFile>
#include <QResource>

namespace {

struct Message {
    const char* francais;
    const char* anglais;
};

// Every message the module translates, with its English text.
const Message kMessages[] = {
    {"Vérification des préférences de l’utilisateur", "User preferences verification"},
    {"Ajout du connecteur", "Add the connector"},
    {"Retrait du connecteur", "Remove the connector"},
    {"Fermeture du logiciel", "Closing the software"},
    {"Ajout du client de messagerie native", "Adding the native messaging client"},
    {"Retrait du client de messagerie native", "Remove the native messaging client"},
    {"Activation du connecteur", "Activating the connector"},
    {"Affichage du connecteur", "Display of the connector"},
    {"Ignorer cette intégration", "Ignore this integration"},
    {"Ignorer ce retrait", "Ignore this removal"},
    {"Continuer", "Continue"},
    {"Réessayer", "Retry"},
    {"Étape inachevée : {1}", "Step not completed: {1}"},
    {"Général", "General"},
    {"Vrai", "True"},
    {"Faux", "False"},
    {"Logiciel présent", "Software present"},
    {"Emplacement du logiciel", "Location of software"},
    {"Architecture", "Architecture"},
    {"Version logiciel", "Software version"},
    {"Logiciel compatible", "Compatible software"},
    {"Logiciel en exécution", "Software running"},
    {"Intégration complétée", "Integration complete"},
    {"Intégration incomplète", "Integration incomplete"},
    {"Version du connecteur", "Connector version"},
    {"Version du connecteur installé", "Installed connector version"},
    {"Correction avant l’envoi du courriel", "Correction before email sending"},
    {"Détection de pièces jointes oubliées", "Detect missing attachments"},
    {"Intégration abandonnée", "Integration abandoned"},
    {"Cause : erreur inattendue", "Cause: unexpected error"},
    {"Diagnostic interrompu", "Diagnosis interrupted"},
    {"Versions prises en charge : ", "Supported versions: "},
    {"68, 78, 91", "68, 78, 91"},
    {"*Compatible avec l'Oubliex!", "*Compatible with Oubliex!"},
};

class TestsCatalogues : public MachineDeTest {};

TEST_F(TestsCatalogues, LesCataloguesAnglaisTraduisentChaqueMessage) {
    // Both English locales are checked against the same table; the catalogue is fetched only after
    // the language is set.
    for (int langue : {DLocaleAnglais, DLocaleAnglaisCanada}) {
        ReglagesMachine::MetsLangue(langue);
        const std::locale* catalogue = DonneCatalogueCourant();
        ASSERT_NE(catalogue, nullptr) << langue;
        for (const Message& m : kMessages)
            EXPECT_EQ(_Tr(catalogue, m.francais), UniChaine(m.anglais)) << langue << " " << m.francais;
    }
}

TEST_F(TestsCatalogues, LeCatalogueFrancaisRendChaqueMessageTelQuel) {
    const std::locale* catalogue = DonneCatalogueCourant(); // French when the machine sets no language
    ASSERT_NE(catalogue, nullptr);
    // Slot 2 holds the French catalogue, the one returned when no language is set.
    EXPECT_EQ(TableCatalogues()[2]->second, UniChaine("fr"));
    for (const Message& m : kMessages)
        EXPECT_EQ(_Tr(catalogue, m.francais), UniChaine(m.francais));
    // A message missing from the catalogue comes back exactly as given.
    EXPECT_EQ(_Tr(catalogue, "Message inconnu du catalogue"), UniChaine("Message inconnu du catalogue"));
}

TEST_F(TestsCatalogues, UnSecondChargementNeChargeRien) {
    ChargeCatalogues();
    EntreeCatalogue** table = TableCatalogues();
    const std::vector<EntreeCatalogue*> apres(table, table + kNombreEntreesCatalogues);
    ASSERT_NE(apres[0], nullptr);
    EXPECT_EQ(apres[0]->second, UniChaine("en_CA"));
    EXPECT_EQ(apres[1]->second, UniChaine("en"));
    EXPECT_EQ(apres[2]->second, UniChaine("fr"));
    EXPECT_EQ(apres[3], nullptr);
    EXPECT_EQ(apres[4], nullptr);
    ChargeCatalogues();
    // A second call keeps the same pointers, so nothing is reloaded or replaced.
    EXPECT_EQ(std::vector<EntreeCatalogue*>(table, table + kNombreEntreesCatalogues), apres);

    // The first entry alone decides: with it filled, places left free stay free.
    table[1] = nullptr;
    table[2] = nullptr;
    ChargeCatalogues();
    const std::vector<EntreeCatalogue*> libres(table, table + kNombreEntreesCatalogues);
    // The cleared slots are put back before the expectation, so the table is whole again even if
    // the expectation fails.
    table[1] = apres[1];
    table[2] = apres[2];
    EXPECT_EQ(libres, (std::vector<EntreeCatalogue*>{apres[0], nullptr, nullptr, nullptr, nullptr}));
}

TEST_F(TestsCatalogues, LesRessourcesSontEnregistreesAuChargementSansCompression) {
    ChargeCatalogues(); // must leave the registration made at load in place
    for (const char* nom : {"ZarozezFr.mo", "ZarozezEn.mo", "ZarozezEn_CA.mo"}) {
        QFile compile(QStringLiteral(DOSSIER_CATALOGUES "/") + nom);
        ASSERT_TRUE(compile.open(QIODevice::ReadOnly)) << nom;
        const QResource ressource(QStringLiteral(":/fichiers/") + nom);
        ASSERT_TRUE(ressource.isValid()) << nom;
        // Beyond being uncompressed, the resource's bytes read through QFile must equal those of
        // the compiled file.
        EXPECT_EQ(ressource.compressionAlgorithm(), QResource::NoCompression) << nom;
        QFile f(ressource.fileName());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), compile.readAll()) << nom;
    }
}

} // namespace
