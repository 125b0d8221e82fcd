/*
 * Tests FormatRegedit, which reads and writes regedit export text to and from a CleRegistre tree
 * rooted at HKEY_CURRENT_USER. A stored export is read, its values are checked type by type and
 * byte by byte, and it is written back to identical bytes. Built keys show which values the writer
 * must send out as hex(n):. Other encodings, line endings and the REGEDIT4 header must be read to
 * the same tree. A table of malformed texts checks each refusal's line number and message, and
 * that the tree is left as it was.
 */
#include "FormatRegedit.h"
#include "MachineDeTest.h"
#include "OctetsDeTest.h"
#include "RegistreWin32.h"
#include "Utf16.h"

#include <QFile>

namespace {

// One root name is given to the tree and to both the reader and the writer, which check section
// headers against it.
const QString kRacine = QStringLiteral("HKEY_CURRENT_USER");

// Reads a test data file by name and returns an empty array if it cannot be opened, so the test
// then fails on its content checks.
QByteArray LisDonnee(const QString& nom) {
    QFile f(Donnee(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parses octets into a fresh tree and records a test failure showing the line and reason if the
// reader refuses them; the tree is returned either way.
CleRegistre Lis(const QByteArray& octets) {
    CleRegistre racine(kRacine);
    FormatRegedit::ErreurLecture erreur;
    EXPECT_TRUE(FormatRegedit::Lis(octets, kRacine, racine, erreur))
        << erreur.ligne << " " << erreur.raison.toStdString();
    return racine;
}

TEST(FormatRegedit, UneExportationDeRegeditSeLitEtSeReecritOctetPourOctet) {
    const QByteArray exportation = LisDonnee("registre/HKCU-regedit.reg");
    // The export starts with the UTF-16 little-endian byte order mark, so the round trip covers
    // that encoding.
    ASSERT_TRUE(exportation.startsWith("\xFF\xFE"));
    const CleRegistre racine = Lis(exportation);

    // Key names are matched whatever their case, while Nom keeps the stored spelling "Exemple".
    const CleRegistre* exemple = racine.Descends({"software", "EXEMPLE"});
    ASSERT_NE(exemple, nullptr);
    EXPECT_EQ(exemple->Nom(), "Exemple");
    struct Attendue {
        const char* nom;
        DWORD type;
        QByteArray octets;
    };
    const Attendue attendues[] = {
        {"", REG_SZ, TexteZ("Valeur par défaut")},
        {"Chemin", REG_SZ, TexteZ("C:\\Program Files\\Mozilla Thunderbird\\")},
        {"Nom \\ \"entre guillemets\"", REG_SZ, TexteZ("il a dit \"bonjour\" 😀")},
        {"Vide", REG_SZ, Octets({0, 0})},
        {"Développé", REG_EXPAND_SZ, TexteZ("%ProgramFiles%\\Mozilla Thunderbird\\thunderbird.exe")},
        {"Mot", REG_DWORD, Octets({0xff, 0xff, 0xff, 0xff})},
        {"Quad", REG_QWORD, Octets({0xef, 0xcd, 0xab, 0x89, 0x67, 0x45, 0x23, 0x01})},
        {"Octets", REG_BINARY, Octets({0x00, 0x0a, 0xff})},
        {"Liste", REG_MULTI_SZ, TexteZ("un") + TexteZ("deux") + Octets({0, 0})},
        {"Rien", REG_NONE, QByteArray()},
        {"GrosBoutiste", REG_DWORD_BIG_ENDIAN, Octets({0, 0, 0, 1})},
        {"TexteSansZero", REG_SZ, Utf16::VersOctets("ab")},
    };
    // Values keep file order; the table covers all but the last value, a 60-byte resource list
    // checked on its own below.
    ASSERT_EQ(exemple->Valeurs().size(), std::size(attendues) + 1);
    for (size_t i = 0; i < std::size(attendues); ++i) {
        const ValeurRegistre& valeur = exemple->Valeurs()[i];
        EXPECT_EQ(valeur, (ValeurRegistre{QString::fromUtf8(attendues[i].nom), attendues[i].type,
                                          attendues[i].octets}))
            << attendues[i].nom;
    }
    QByteArray ressources;
    for (int i = 0; i < 60; ++i)
        ressources.append(static_cast<char>(i));
    EXPECT_EQ(exemple->Valeurs().back(), (ValeurRegistre{"Ressources", REG_RESOURCE_LIST, ressources}));

    const CleRegistre* vide = racine.Descends({"Software", "Exemple", "sous-clé VIDE"});
    ASSERT_NE(vide, nullptr);
    EXPECT_TRUE(vide->Valeurs().empty() && vide->SousCles().empty());
    ASSERT_NE(racine.Descends({"Software", "Exemple", "Clé ]avec[ crochets"}), nullptr);

    // Writing the tree back must give the original bytes, byte order mark and line endings
    // included.
    EXPECT_EQ(FormatRegedit::Ecris(racine, kRacine), exportation);
}

TEST(FormatRegedit, ChaqueValeurGardeSonTypeEtSesOctets) {
    // Values that a quoted text or dword: could not keep go out as hex(n):.
    struct Cas {
        const char* nom;
        DWORD type;
        QByteArray octets;
        const char* ligne; // the start of the written line
    };
    // A 90-character name is long enough that the writer moves the hex data to the next line right
    // after hex:, which is checked below.
    const QByteArray nomLong(90, 'n');
    // TexteZ adds the terminating zero. REG_SZ data without that zero, with an odd byte count,
    // with an inner zero or with CR LF cannot be a quoted string and goes out as hex(1):. A
    // two-byte REG_DWORD goes out as hex(4):. A four-byte one is written as eight digits, most
    // significant first, so 78 56 34 12 gives 12345678. An unknown type 0x12345678 gives
    // hex(12345678):.
    const Cas cas[] = {
        {"texte", REG_SZ, TexteZ("a\\b\"c"), "\"texte\"=\"a\\\\b\\\"c\""},
        {"sans zéro", REG_SZ, Utf16::VersOctets("ab"), "\"sans zéro\"=hex(1):61,00,62,00"},
        {"impair", REG_SZ, Octets({0x61, 0x00, 0x00}), "\"impair\"=hex(1):61,00,00"},
        {"zéro au milieu", REG_SZ, TexteZ(QString("a") + QChar(0) + "b"),
         "\"zéro au milieu\"=hex(1):61,00,00,00"},
        {"deux lignes", REG_SZ, TexteZ("a\r\nb"), "\"deux lignes\"=hex(1):61,00,0d,00,0a,00"},
        {"vide", REG_SZ, QByteArray(), "\"vide\"=hex(1):"},
        {"court", REG_DWORD, Octets({1, 2}), "\"court\"=hex(4):01,02"},
        {"mot", REG_DWORD, Octets({0x78, 0x56, 0x34, 0x12}), "\"mot\"=dword:12345678"},
        {"", REG_NONE, QByteArray(), "@=hex(0):"},
        {"inconnu", 0x12345678, Octets({0xab}), "\"inconnu\"=hex(12345678):ab"},
        {"binaire vide", REG_BINARY, QByteArray(), "\"binaire vide\"=hex:"},
        {nomLong.constData(), REG_BINARY, Octets({1, 2}), "\"nnnnnnnnnn"},
    };
    CleRegistre racine(kRacine);
    CleRegistre& cle = racine.CreeChemin({"Software", "Types"});
    for (const Cas& c : cas)
        cle.MetsValeur(QString::fromUtf8(c.nom), c.type, c.octets);
    const QByteArray ecrit = FormatRegedit::Ecris(racine, kRacine);
    // mid(2) drops the two-byte byte order mark before the UTF-16 text is decoded.
    const QString texte = Utf16::DepuisOctets(ecrit.mid(2));
    for (const Cas& c : cas)
        EXPECT_TRUE(texte.contains("\r\n" + QString::fromUtf8(c.ligne))) << c.ligne;
    EXPECT_TRUE(texte.contains(QString(90, 'n') + "\"=hex:\\\r\n  01,02\r\n")) << "a long name wraps at once";
    // Reading the written text back gives the same tree, so every hex(n): form is read back to its
    // original type and bytes.
    EXPECT_EQ(Lis(ecrit), racine);
}

TEST(FormatRegedit, LesAutresEncodagesEtFormesSeLisent) {
    // The forms covered here are a comment line, spaces around =, a hex value continued with a
    // backslash with spaces around its commas, and an upper-case DWORD: prefix.
    const char* utf8 = "Windows Registry Editor Version 5.00\n"
                       "; a comment\n"
                       "[HKEY_CURRENT_USER\\Software\\Clé]\n"
                       "\"Texte\" = \"été\"\n"
                       "\"Octets\"=hex:01,\\\n"
                       "   02 , 03\n"
                       "\"Mot\"=DWORD:2a\n";
    CleRegistre attendue(kRacine);
    CleRegistre& cle = attendue.CreeChemin({"Software", "Clé"});
    cle.MetsValeur("Texte", REG_SZ, TexteZ("été"));
    cle.MetsValeur("Octets", REG_BINARY, Octets({1, 2, 3}));
    // dword:2a is stored as four little-endian bytes.
    cle.MetsValeur("Mot", REG_DWORD, Octets({0x2a, 0, 0, 0}));

    const QByteArray sansMarque(utf8);
    EXPECT_EQ(Lis(sansMarque), attendue);
    // The same text must give the same tree with a UTF-8 byte order mark, with CR LF endings, with
    // the REGEDIT4 header, and as UTF-16 with its mark.
    EXPECT_EQ(Lis("\xEF\xBB\xBF" + sansMarque), attendue);
    QByteArray crlf = sansMarque;
    EXPECT_EQ(Lis(crlf.replace("\n", "\r\n")), attendue);
    EXPECT_EQ(Lis(QByteArray(sansMarque).replace("Windows Registry Editor Version 5.00", "REGEDIT4")),
              attendue);
    EXPECT_EQ(Lis("\xFF\xFE" + Utf16::VersOctets(QString::fromUtf8(utf8))), attendue);
}

TEST(FormatRegedit, UnTexteQuiNEstPasUneRucheEstRefuseAvecSaLigne) {
    const QByteArray entete = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n";
    struct Cas {
        QByteArray texte;
        int ligne;
        const char* raison;
    };
    const Cas cas[] = {
        {"REGEDIT5\r\n", 1, "en-tête « Windows Registry Editor Version 5.00 » attendu"},
        {"\r\n" + entete, 1, "en-tête « Windows Registry Editor Version 5.00 » attendu"},
        {entete + "\"a\"=\"b\r\n", 4, "guillemet fermant manquant"},
        {entete + "\"a\"\"b\"\r\n", 4, "« = » attendu après le nom de la valeur"},
        {entete + "\"a\"=\"b\"c\r\n", 4, "texte inattendu après la valeur"},
        {entete + "\"a\"=\"C:\\Temp\"\r\n", 4, "séquence d’échappement inconnue « \\T »"},
        {entete + "\"a\"=str:\"b\"\r\n", 4, "type de valeur inconnu"},
        {entete + "\"a\"=hex(zz):00\r\n", 4, "type hex(…) invalide"},
        {entete + "\"a\"=hex(123456789):00\r\n", 4, "type hex(…) invalide"},
        {entete + "\"a\"=hex:01,0\r\n", 4, "octet hexadécimal invalide « 0 »"},
        {entete + "\"a\"=hex:01,,02\r\n", 4, "octet manquant dans les données hexadécimales"},
        {entete + "\"a\"=hex:01,\r\n", 4, "octet manquant dans les données hexadécimales"},
        {entete + "\"a\"=hex:01,\\\r\n  02,\\\r\n", 4, "valeur hexadécimale coupée en fin de fichier"},
        {entete + "\"a\"=hex:01,\\\r\n  0g\r\n", 4, "octet hexadécimal invalide « 0g »"},
        {entete + "\"a\"=dword:\r\n", 4, "valeur dword invalide «  »"},
        {entete + "\"a\"=dword:123456789\r\n", 4, "valeur dword invalide « 123456789 »"},
        {entete + "\"a\"=-\r\n", 4, "une suppression de valeur n’a pas sa place dans une ruche"},
        {entete + "[-HKEY_CURRENT_USER\\A]\r\n", 4, "une suppression de clé n’a pas sa place dans une ruche"},
        {entete + "[HKEY_LOCAL_MACHINE\\A]\r\n", 4,
         "clé hors de la ruche HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE"},
        {entete + "[HKEY_CURRENT_USER\\A\\\\B]\r\n", 4, "nom de clé vide dans « HKEY_CURRENT_USER\\A\\\\B »"},
        {entete + "[HKEY_CURRENT_USER\\A\\]\r\n", 4, "nom de clé vide dans « HKEY_CURRENT_USER\\A\\ »"},
        {entete + "[HKEY_CURRENT_USER\\A\r\n", 4, "section sans « ] » final"},
        {entete + "[HKEY_CURRENT_USER" + QByteArray("\\A").repeated(513) + "]\r\n", 4,
         "clé à plus de 512 niveaux"},
        {entete + "\"a\"=\"b\\\r\n", 4, "guillemet fermant manquant"},
        {entete + "  \"a\"=\"b\"\r\n", 4, "ligne incomprise"},
        {"Windows Registry Editor Version 5.00\r\n\"a\"=\"b\"\r\n", 2, "valeur hors de toute section"},
        {entete + QByteArray("\"a\"=\"\0\"\r\n", 9), 4, "caractère nul dans la ligne"},
        {entete + "\"a\"=\"\xC3\x28\"\r\n", 4, "texte UTF-8 invalide"},
        {"\xFE\xFF" + entete, 1, "UTF-16 gros-boutiste non pris en charge"},
        {"\xFF\xFE" + Utf16::VersOctets(QString::fromUtf8(entete)) + "\x41", 4,
         "UTF-16 tronqué (nombre impair d’octets)"},
        {Utf16::VersOctets(QString::fromUtf8(entete)), 1, "caractère nul dans la ligne"},
        // A write that never finished: a hive always holds its header.
        {QByteArray(), 1, "fichier vide, sans l’en-tête « Windows Registry Editor Version 5.00 »"},
        {"\xFF\xFE", 1, "en-tête « Windows Registry Editor Version 5.00 » attendu"},
    };
    for (const Cas& c : cas) {
        CleRegistre racine(kRacine);
        // Avant exists before every read, so the check below can tell whether a refusal cleared or
        // rebuilt the tree.
        racine.CreeChemin({"Avant"});
        FormatRegedit::ErreurLecture erreur;
        EXPECT_FALSE(FormatRegedit::Lis(c.texte, kRacine, racine, erreur)) << c.texte.toStdString();
        EXPECT_EQ(erreur.ligne, c.ligne) << c.texte.toStdString();
        EXPECT_EQ(erreur.raison.toStdString(), c.raison) << c.texte.toStdString();
        EXPECT_NE(racine.Descends({"Avant"}), nullptr) << "a refused text leaves the keys as they were";
    }
}

} // namespace
