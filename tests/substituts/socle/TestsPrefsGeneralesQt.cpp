/*
 * Tests PrefsGeneralesQt, a QSettings-like access to registry keys kept in hive files, over the
 * test registry of RegistreDeTest. The tests cover reading each value type as text, writing each
 * QVariant type with its registry type, and the existence and removal of values and subkeys. They
 * also cover the 32-bit and 64-bit views chosen by format, and refused writes and unknown hives,
 * which must leave the hive files unchanged. EcrituresRuche counts hive saves through inotify, so
 * a test can check how many times a single Mets wrote the file.
 */
#include "PrefsGeneralesQt.h"
#include "Processus.h"
#include "RegistreDeTest.h"
#include "Ruche.h"
#include "UniChemin.h"
#include "Utf16.h"

#include <QFile>
#include <QFileInfo>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QString kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\thunderbird.exe";
const QString kHotes = "Software\\Mozilla\\NativeMessagingHosts";

// Builds a byte array from small integers, so expected registry data can be written as numbers.
QByteArray Octets(std::initializer_list<int> liste) {
    QByteArray octets;
    for (int octet : liste)
        octets.append(static_cast<char>(octet));
    return octets;
}

QByteArray LisFichierRuche(Ruche::Racine racine) {
    QFile f(Ruche::Fichier(racine));
    // Returns an empty array when the hive file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TestsPrefsGeneralesQt : public RegistreDeTest {};

// Counts the saves of a hive: each one renames a new file over it. The kernel
// queues the event as the rename happens, so nothing is waited for.
class EcrituresRuche {
public:
    explicit EcrituresRuche(Ruche::Racine racine)
        : nom(QFileInfo(Ruche::Fichier(racine)).fileName().toUtf8()),
          descripteur(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(descripteur, 0);
        // Watches the hive's folder, not the file, for names renamed into it, since each save
        // replaces the file by a rename.
        EXPECT_GE(
            inotify_add_watch(descripteur,
                              QFile::encodeName(QFileInfo(Ruche::Fichier(racine)).absolutePath()).constData(),
                              IN_MOVED_TO),
            0);
    }
    ~EcrituresRuche() { close(descripteur); }
    EcrituresRuche(const EcrituresRuche&) = delete;
    EcrituresRuche& operator=(const EcrituresRuche&) = delete;

    // The saves since the last call.
    int Nombre() {
        int nombre = 0;
        alignas(inotify_event) char tampon[4096];
        // Reads until read returns 0 or -1; with IN_NONBLOCK, an empty queue gives -1, which ends
        // the loop.
        for (ssize_t lus; (lus = read(descripteur, tampon, sizeof tampon)) > 0;) {
            for (char* p = tampon; p < tampon + lus;) {
                // Each record is an inotify_event header followed by len bytes of zero-padded
                // name. Events for other files in the folder are skipped.
                const auto* evenement = reinterpret_cast<const inotify_event*>(p);
                if (evenement->len > 0 && nom == evenement->name)
                    ++nombre;
                p += sizeof(inotify_event) + evenement->len;
            }
        }
        return nombre;
    }

private:
    QByteArray nom;
    int descripteur;
};

// A key created with its value is one save; a value set to what it holds, none.
TEST_F(TestsPrefsGeneralesQt, ChaqueMetsEstUneSeuleEcritureOuAucune) {
    // Created before the watch starts, so its save is not counted.
    MetsValeurBrute(HKEY_CURRENT_USER, "Software\\Existante", "v", REG_SZ, TexteZ("x"));
    EcrituresRuche ecritures(Ruche::UtilisateurCourant);
    struct Cas {
        const char* cle;
        const char* nom;
        const char* valeur;
        int ecritures;
    };
    // Writing the same data again causes no save, and neither does W: names are matched without
    // regard to case, so it hits w with the same data.
    const Cas cas[] = {
        {"Software\\Nouvelle\\Profonde", "v", "un", 1}, {"Software\\Existante", "w", "deux", 1},
        {"Software\\Existante", "w", "deux", 0},        {"Software\\Existante", "W", "deux", 0},
        {"Software\\Existante", "w", "trois", 1},
    };
    for (const Cas& c : cas) {
        // A fresh object per case, so each count covers one constructor and one Mets.
        PrefsGeneralesQt prefs(QStringLiteral("HKEY_CURRENT_USER\\") + c.cle, 0, PrefsGeneralesQt::Ecriture);
        prefs.Mets(c.nom, c.valeur);
        EXPECT_EQ(ecritures.Nombre(), c.ecritures) << c.cle << " " << c.nom << " = " << c.valeur;
        EXPECT_EQ(LisValeurBrute(HKEY_CURRENT_USER, c.cle, c.nom).octets, TexteZ(c.valeur));
        // A new reader sees the data, so nothing is held back in the writer.
        EXPECT_EQ(PrefsGeneralesQt(QStringLiteral("HKEY_CURRENT_USER\\") + c.cle).Donne(c.nom),
                  UniChaine(c.valeur));
    }
    // v, set beforehand, is untouched by the writes to w in the same key.
    EXPECT_EQ(LisValeurBrute(HKEY_CURRENT_USER, "Software\\Existante", "v").octets, TexteZ("x"));
}

TEST_F(TestsPrefsGeneralesQt, LesAppPathsSeLisentDansLaVueChoisie) {
    const QString x86 = "C:\\Program Files (x86)\\Mozilla Thunderbird";
    MetsValeurBrute(HKEY_LOCAL_MACHINE, kAppPaths, "", REG_SZ, TexteZ(x86 + "\\thunderbird.exe"),
                    KEY_WOW64_32KEY);
    MetsValeurBrute(HKEY_LOCAL_MACHINE, kAppPaths, "Path", REG_SZ, TexteZ(x86), KEY_WOW64_32KEY);

    // The values exist only in the 32-bit view, so the 64-bit format reads nothing; . names the
    // default value.
    PrefsGeneralesQt prefs("HKEY_LOCAL_MACHINE\\" + kAppPaths, 0, 0, PrefsGeneralesQt::Registry64Format);
    EXPECT_EQ(prefs.Donne("Path", "", true), kUniChaineNulle);
    EXPECT_EQ(prefs.Donne(".", "absent", true), UniChaine("absent"));
    // MetsFormat switches the view of an existing object.
    prefs.MetsFormat(PrefsGeneralesQt::Registry32Format);
    EXPECT_EQ(prefs.Donne("Path", "", true), UniChaine(x86));
    EXPECT_EQ(prefs.Donne(".", "", true), UniChaine(x86 + "\\thunderbird.exe"));

    MetsValeurBrute(HKEY_LOCAL_MACHINE, kAppPaths, "Path", REG_SZ,
                    TexteZ("C:\\Program Files\\Mozilla Thunderbird\\"));
    // Path is now also in the default view. The native and 64-bit formats read the same data, and
    // a lowercased hive and key path still resolve.
    for (int format : {PrefsGeneralesQt::NativeFormat, PrefsGeneralesQt::Registry64Format}) {
        EXPECT_EQ(PrefsGeneralesQt("hkey_local_machine\\" + kAppPaths.toLower(), 0, 0, format).Donne("Path"),
                  UniChaine("C:\\Program Files\\Mozilla Thunderbird\\"));
    }
}

TEST_F(TestsPrefsGeneralesQt, DonneLitChaqueTypeEnTexte) {
    struct Cas {
        const char* nom;
        DWORD type;
        QByteArray octets;
        const char* texte;     // nullptr: the default
        bool seulementUnTexte; // also read with texteSeulement true
    };
    // REG_SZ is read up to its first zero unit or its end. Numbers are read as signed, so a
    // REG_DWORD of all ones reads as -1. REG_MULTI_SZ strings are joined by newlines. Binary data
    // and a DWORD shorter than 4 bytes give the default. With texteSeulement true, only the two
    // string types are read, and %SystemRoot% is left unexpanded.
    const Cas cas[] = {
        {"texte", REG_SZ, TexteZ("un texte"), "un texte", true},
        {"sans zéro", REG_SZ, Utf16::VersOctets("abc"), "abc", true},
        {"après le zéro", REG_SZ, TexteZ("a") + TexteZ("b"), "a", true},
        {"développé", REG_EXPAND_SZ, TexteZ("%SystemRoot%"), "%SystemRoot%", true},
        {"mot", REG_DWORD, Octets({0xff, 0xff, 0xff, 0xff}), "-1", false},
        {"quad", REG_QWORD, Octets({0, 0xe4, 0x0b, 0x54, 0x02, 0, 0, 0}), "10000000000", false},
        {"liste", REG_MULTI_SZ, TexteZ("un") + TexteZ("deux") + Octets({0, 0}), "un\ndeux", false},
        {"octets", REG_BINARY, Octets({0x00, 0x0a, 0xff}), nullptr, false},
        {"mot court", REG_DWORD, Octets({1}), nullptr, false},
    };
    for (const Cas& c : cas)
        MetsValeurBrute(HKEY_CURRENT_USER, "Software\\Types", QString::fromUtf8(c.nom), c.type, c.octets);
    // The trailing backslash on the key path is accepted.
    const PrefsGeneralesQt prefs("HKEY_CURRENT_USER\\Software\\Types\\");
    for (const Cas& c : cas) {
        const UniChaine attendu = c.texte != nullptr ? UniChaine(c.texte) : UniChaine("défaut");
        EXPECT_EQ(prefs.Donne(c.nom, "défaut"), attendu) << c.nom;
        EXPECT_EQ(prefs.Donne(c.nom, "défaut", true), c.seulementUnTexte ? attendu : UniChaine("défaut"))
            << c.nom;
    }
    EXPECT_EQ(prefs.Donne("absente", "défaut"), UniChaine("défaut"));
    // A missing key reads the same as a missing value.
    EXPECT_EQ(PrefsGeneralesQt("HKEY_CURRENT_USER\\Software\\Absente").Donne("texte", "défaut"),
              UniChaine("défaut"));
}

TEST_F(TestsPrefsGeneralesQt, MetsCreeLaCleEtEcritChaqueType) {
    const QString cle = kHotes + "\\com.exemple.hote";
    // The key does not exist yet; the first Mets creates it.
    PrefsGeneralesQt prefs("HKEY_CURRENT_USER\\" + cle, 0, PrefsGeneralesQt::Ecriture);
    const UniChemin manifeste("C:\\Program Files\\Exemple\\Firefox\\Bin\\com.exemple.hote.64.json");
    prefs.Mets(".", manifeste);
    prefs.Mets("texte", "été");
    prefs.Mets("mot", QVariant(-1));
    prefs.Mets("non signé", QVariant(7u));
    prefs.Mets("quad", QVariant(static_cast<qlonglong>(-2)));
    prefs.Mets("liste", QVariant(QStringList{"un", "deux"}));
    prefs.Mets("octets", QVariant(Octets({0x00, 0x0a, 0xff})));
    struct Attendue {
        const char* nom;
        DWORD type;
        QByteArray octets;
    };
    // Signed -1 and -2 are stored in little-endian two's complement. A QStringList ends with one
    // extra zero unit after the last string's terminator. . is stored as the default value, whose
    // name is empty.
    const Attendue attendues[] = {
        {"", REG_SZ, TexteZ(manifeste.DonneQString())},
        {"texte", REG_SZ, TexteZ("été")},
        {"mot", REG_DWORD, Octets({0xff, 0xff, 0xff, 0xff})},
        {"non signé", REG_DWORD, Octets({7, 0, 0, 0})},
        {"quad", REG_QWORD, Octets({0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {"liste", REG_MULTI_SZ, TexteZ("un") + TexteZ("deux") + Octets({0, 0})},
        {"octets", REG_BINARY, Octets({0x00, 0x0a, 0xff})},
    };
    for (const Attendue& a : attendues) {
        const ValeurBrute lue = LisValeurBrute(HKEY_CURRENT_USER, cle, QString::fromUtf8(a.nom));
        EXPECT_EQ(lue.resultat, ERROR_SUCCESS) << a.nom;
        EXPECT_EQ(lue.type, a.type) << a.nom;
        EXPECT_EQ(lue.octets, a.octets) << a.nom;
    }
    // A UniChemin written as text reads back equal.
    EXPECT_EQ(prefs.Donne("."), manifeste);
}

TEST_F(TestsPrefsGeneralesQt, UneEcritureRefuseeNeChangeRien) {
    MetsValeurBrute(HKEY_LOCAL_MACHINE, kHotes + "\\hote", "", REG_SZ, TexteZ("machine"));
    // The machine hive's bytes before the refused writes, kept to show afterwards that the file
    // was not rewritten.
    const QByteArray avant = LisFichierRuche(Ruche::MachineLocale);
    testing::internal::CaptureStderr();
    // Writes to this machine key are refused here, as the checks below show. Changing the default
    // value, adding a new value and removing the key all leave it as it was.
    PrefsGeneralesQt machine("HKEY_LOCAL_MACHINE\\" + kHotes + "\\hote", 0, PrefsGeneralesQt::Ecriture);
    machine.Mets(".", "autre");
    machine.Mets("nouvelle", "x");
    PrefsGeneralesQt parent("HKEY_LOCAL_MACHINE\\" + kHotes + "\\", 0, PrefsGeneralesQt::Ecriture);
    parent.Detruit("hote");
    // A Lecture-mode object ignores Mets and Detruit, so no user hive file is created.
    PrefsGeneralesQt lecture("HKEY_CURRENT_USER\\Software\\Lecture", 0, PrefsGeneralesQt::Lecture);
    lecture.Mets("v", "x");
    lecture.Detruit("v");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "quiet, as QSettings";
    EXPECT_EQ(LisFichierRuche(Ruche::MachineLocale), avant);
    EXPECT_FALSE(QFile::exists(Ruche::Fichier(Ruche::UtilisateurCourant)));
    EXPECT_EQ(machine.Donne("."), UniChaine("machine"));
}

TEST_F(TestsPrefsGeneralesQt, ExisteEtDetruitPourUneValeurOuUneSousCle) {
    const QString cle = "Software\\Exemple";
    MetsValeurBrute(HKEY_CURRENT_USER, cle, "valeur", REG_SZ, TexteZ("v"));
    MetsValeurBrute(HKEY_CURRENT_USER, cle, "autre", REG_SZ, TexteZ("a"));
    MetsValeurBrute(HKEY_CURRENT_USER, cle + "\\sous\\plus bas", "x", REG_DWORD, Octets({1, 0, 0, 0}));
    PrefsGeneralesQt prefs("HKEY_CURRENT_USER\\" + cle, 0, PrefsGeneralesQt::Ecriture);
    // Existe takes a value or a subkey name, compared without regard to case. . asks for the
    // default value, which is absent until set.
    EXPECT_TRUE(prefs.Existe("VALEUR"));
    EXPECT_TRUE(prefs.Existe("Sous"));
    EXPECT_FALSE(prefs.Existe("absente"));
    EXPECT_FALSE(prefs.Existe("."));
    prefs.Mets(".", "défaut");
    EXPECT_TRUE(prefs.Existe("."));

    prefs.Detruit(".");
    EXPECT_FALSE(prefs.Existe("."));
    EXPECT_TRUE(prefs.Existe("valeur") && prefs.Existe("sous")) << "only the default value goes";
    // Removing a subkey removes everything below it, here sous\plus bas with its value.
    prefs.Detruit("sous");
    EXPECT_FALSE(prefs.Existe("sous"));
    EXPECT_EQ(LisValeurBrute(HKEY_CURRENT_USER, cle + "\\sous\\plus bas", "x").resultat,
              ERROR_FILE_NOT_FOUND);
    prefs.Detruit("valeur");
    // Removing what is already gone, or a name with a trailing backslash, leaves the remaining
    // value autre in place.
    prefs.Detruit("sous\\");
    EXPECT_FALSE(prefs.Existe("valeur"));
    EXPECT_EQ(prefs.Donne("autre"), UniChaine("a"));
}

TEST_F(TestsPrefsGeneralesQt, LaCopie32BitsDUnHoteSeDetruitSansToucherLaVue64Bits) {
    MetsValeurBrute(HKEY_LOCAL_MACHINE, kHotes + "\\hote", "", REG_SZ, TexteZ("32"), KEY_WOW64_32KEY);
    MetsValeurBrute(HKEY_LOCAL_MACHINE, kHotes + "\\hote", "", REG_SZ, TexteZ("64"));
    // The process is marked elevated before the write to the machine hive. The parent path names
    // WOW6432Node explicitly to reach the 32-bit copy.
    Processus::MetsEleve(true);
    PrefsGeneralesQt parent32("HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Mozilla\\NativeMessagingHosts\\", 0,
                              PrefsGeneralesQt::Ecriture);
    ASSERT_TRUE(parent32.Existe("hote"));
    parent32.Detruit("hote");
    EXPECT_FALSE(parent32.Existe("hote"));
    // The 32-bit view has lost hote, while the default view still reads 64.
    EXPECT_EQ(
        PrefsGeneralesQt("HKEY_LOCAL_MACHINE\\" + kHotes + "\\hote", 0, 0, PrefsGeneralesQt::Registry32Format)
            .Donne("."),
        kUniChaineNulle);
    EXPECT_EQ(PrefsGeneralesQt("HKEY_LOCAL_MACHINE\\" + kHotes + "\\hote").Donne("."), UniChaine("64"));
}

TEST_F(TestsPrefsGeneralesQt, UnCheminSansRucheConnueEstSignaleEtNeFaitRien) {
    testing::internal::CaptureStderr();
    // HKEY_CLASSES_ROOT is not a hive known here. It gives one message at construction; after
    // that, Mets, Donne, Existe and Detruit do nothing and print nothing more.
    PrefsGeneralesQt prefs("HKEY_CLASSES_ROOT\\.xpi", 0, PrefsGeneralesQt::Ecriture);
    prefs.Mets(".", "x");
    EXPECT_EQ(prefs.Donne(".", "défaut"), UniChaine("défaut"));
    EXPECT_FALSE(prefs.Existe("."));
    prefs.Detruit(".");
    // The unknown format 1 is reported before the path is checked, and the empty path then gets
    // the same unknown-hive message.
    PrefsGeneralesQt(UniChaine(), 0, 0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "PrefsGeneralesQt : chemin de registre sans ruche connue : HKEY_CLASSES_ROOT\\.xpi\n"
              "PrefsGeneralesQt : format 1 inconnu, le registre est lu dans sa vue native\n"
              "PrefsGeneralesQt : chemin de registre sans ruche connue : \n");
    // No write reached either hive file.
    EXPECT_FALSE(QFile::exists(Ruche::Fichier(Ruche::UtilisateurCourant)));
    EXPECT_FALSE(QFile::exists(Ruche::Fichier(Ruche::MachineLocale)));
}

} // namespace
