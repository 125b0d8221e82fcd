/*
 * Checks how RoutinesGeneralesQt::DonneContenuFichier reads one member of a zip archive on the
 * test machine as text, and how FiltreContenuFichierJson prepares JSON text for a strict parser.
 * The fixture builds one archive with OctetsZip and writes it to C:\paquet.xpi before each test;
 * other tests derive truncated, altered, oversized or non-regular archives from it. On each
 * failing read the function must return false and leave the output string as it was.
 */
#include "ConstructeurZip.h"
#include "EntreesHostiles.h"
#include "MachineDeTest.h"
#include "RoutinesGeneralesQt.h"

#include <QFile>

namespace {

class TestsArchives : public MachineDeTest {
protected:
    void SetUp() override {
        MachineDeTest::SetUp();
        // The members carry a UTF-8 byte-order mark before the JSON, CRLF line ends and a
        // non-ASCII path, each checked below.
        paquet = OctetsZip({{"manifest.json", "\xEF\xBB\xBF{\"version\": \"2.4.1\"}"},
                            {"install.rdf", "<RDF>\r\n<em:version>1.0</em:version>\r\n</RDF>"},
                            {"dossier/é.txt", "Zoé"}});
        ASSERT_FALSE(paquet.isEmpty());
        EcrisFichier("C:\\paquet.xpi", paquet);
    }
    QByteArray paquet;
};

TEST_F(TestsArchives, UnMembreEstLuEnTexte) {
    struct Cas {
        const char* membre;
        int format;
        const char* texte;
    };
    // The mark is dropped even in FormatBrut; FormatTexte also turns CRLF into LF while FormatBrut
    // keeps it. The archive path is written in other letter case to show it still matches.
    const Cas cas[] = {
        {"manifest.json", RoutinesGeneralesQt::FormatBrut, "{\"version\": \"2.4.1\"}"},
        {"install.rdf", RoutinesGeneralesQt::FormatBrut, "<RDF>\r\n<em:version>1.0</em:version>\r\n</RDF>"},
        {"install.rdf", RoutinesGeneralesQt::FormatTexte, "<RDF>\n<em:version>1.0</em:version>\n</RDF>"},
        {"dossier/é.txt", RoutinesGeneralesQt::FormatBrut, "Zoé"},
    };
    for (const Cas& c : cas) {
        UniChaine texte;
        EXPECT_TRUE(RoutinesGeneralesQt::DonneContenuFichier("c:\\PAQUET.xpi", c.membre, UniChaine::UTF8,
                                                             c.format, texte))
            << c.membre;
        EXPECT_EQ(texte, UniChaine(c.texte)) << c.membre;
    }
}

TEST_F(TestsArchives, CeQuiNePeutEtreLuRepondFaux) {
    EcrisFichier("C:\\tronque.xpi", paquet.left(paquet.size() / 2));
    QByteArray abime = paquet;
    abime.replace("2.4.1", "9.9.9"); // the stored checksum no longer matches
    EcrisFichier("C:\\abime.xpi", abime);
    EcrisFichier("C:\\texte.xpi", "pas une archive");
    EcrisFichier("C:\\vide.xpi", "");
    struct Cas {
        const char* archive;
        const char* membre;
    };
    // A missing or empty member name, a missing archive, half an archive, an edited one, plain
    // text, an empty file, a folder and a path without a drive must all fail without touching
    // texte.
    const Cas cas[] = {
        {"C:\\paquet.xpi", "absent.json"},   {"C:\\paquet.xpi", ""},
        {"C:\\absent.xpi", "manifest.json"}, {"C:\\tronque.xpi", "manifest.json"},
        {"C:\\abime.xpi", "manifest.json"},  {"C:\\texte.xpi", "manifest.json"},
        {"C:\\vide.xpi", "manifest.json"},   {"C:\\", "manifest.json"},
        {"paquet.xpi", "manifest.json"},
    };
    for (const Cas& c : cas) {
        UniChaine texte("intact");
        EXPECT_FALSE(RoutinesGeneralesQt::DonneContenuFichier(c.archive, c.membre, UniChaine::UTF8, 1, texte))
            << c.archive << " " << c.membre;
        EXPECT_EQ(texte, UniChaine("intact"));
    }
}

// A package's texts are small: a member that unpacks past 1 MiB is refused
// before it is unpacked, however well it packs.
TEST_F(TestsArchives, UnMembreDePlusDUnMioEstIllisible) {
    // The boundary sits exactly at kMio: 1048576 bytes are read whole, 1048577 are refused.
    const int kMio = 1024 * 1024;
    EcrisFichier("C:\\juste.xpi", OctetsZip({{"manifest.json", QByteArray(kMio, ' ')}}));
    EcrisFichier("C:\\bombe.xpi", OctetsZip({{"manifest.json", QByteArray(kMio + 1, ' ')}}));
    UniChaine texte;
    EXPECT_TRUE(RoutinesGeneralesQt::DonneContenuFichier("C:\\juste.xpi", "manifest.json", UniChaine::UTF8, 0,
                                                         texte));
    EXPECT_EQ(texte.Longueur(), kMio);
    texte = UniChaine("intact");
    EXPECT_FALSE(RoutinesGeneralesQt::DonneContenuFichier("C:\\bombe.xpi", "manifest.json", UniChaine::UTF8,
                                                          0, texte));
    EXPECT_EQ(texte, UniChaine("intact"));
}

TEST_F(TestsArchives, UneArchiveQuiNEstPasUnFichierOrdinaireEstIllisible) {
    // Sentinelle provides a folder outside the machine; the link points to a valid copy of the
    // archive there, yet both the link and the FIFO must be refused.
    const Sentinelle dehors;
    ASSERT_TRUE(QFile::copy(Hote("C:\\paquet.xpi"), dehors.Chemin() + "/paquet.xpi"));
    EntreesHostiles::CreeTube(Racine() + "/C/tube.xpi");
    EntreesHostiles::CreeLien(dehors.Chemin() + "/paquet.xpi", Racine() + "/C/lien.xpi");
    for (const char* archive : {"C:\\tube.xpi", "C:\\lien.xpi"}) {
        UniChaine texte;
        EXPECT_FALSE(
            RoutinesGeneralesQt::DonneContenuFichier(archive, "manifest.json", UniChaine::UTF8, 1, texte))
            << archive;
    }
}

TEST(FiltreJson, PretPourUnAnalyseurStrict) {
    struct Cas {
        const char* nom;
        UniChaine texte;
        const char* attendu;
    };
    // The filter removes a leading byte-order mark, removes // comments up to their line end while
    // keeping the newline, and drops trailing NUL characters, yet leaves // inside a string value
    // untouched. The nuls case passes length 4 so that the NULs are really part of the input.
    const Cas cas[] = {
        {"bom", UniChaine(u"\uFEFF{\"a\": 1}"), "{\"a\": 1}"},
        {"commentaires", "// en-tête\n{\n  // note\n  \"a\": \"http://x\"\n}",
         "\n{\n\n  \"a\": \"http://x\"\n}"},
        {"nuls", UniChaine(u"{}\u0000\u0000", 4), "{}"},
        {"intact", "{\"a\": [1, 2]}", "{\"a\": [1, 2]}"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(RoutinesGeneralesQt::FiltreContenuFichierJson(c.texte), UniChaine(c.attendu)) << c.nom;
}

} // namespace
