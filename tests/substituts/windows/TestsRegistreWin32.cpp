/*
 * Tests the Win32 registry functions against hive files kept as regedit-style text. Each test uses
 * the MachineDeTest fixture. It writes or reads the file that Ruche::Fichier names for a root,
 * calls the Reg* functions, and compares return codes, types, bytes and the file's content. The
 * fixture makes the process non-elevated for each test and records the key handles the test opens.
 * TearDown closes those handles and then restores the earlier elevation. Two tests start this same
 * binary again as child processes. Each child gets the same VIRELINE_MACHINE root and a gtest
 * filter that runs one disabled test, so the parent can check writes made by other processes.
 */
#include "ChangementsFichier.h"
#include "Machine.h"
#include "MachineDeTest.h"
#include "OctetsDeTest.h"
#include "Processus.h"
#include "RegistreWin32.h"
#include "Ruche.h"
#include "Utf16.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdint>
#include <vector>

namespace {

const QByteArray kEntete = "Windows Registry Editor Version 5.00\r\n\r\n";

// Passed u"" literals are accepted as LPCWSTR here, so WCHAR is char16_t and the string's c_str()
// can go straight to the W functions.
std::u16string Large(const QString& texte) {
    return texte.toStdU16String();
}

// Result of one LisValeur call: the Win32 return code, the reported type and the raw data bytes.
struct Lue {
    LONG resultat;
    DWORD type;
    QByteArray octets;
};

Lue LisValeur(HKEY cle, LPCWSTR nom) {
    // Starts from success and REG_NONE so a caller sees defined fields even when the first query
    // fails.
    Lue lue{ERROR_SUCCESS, REG_NONE, {}};
    DWORD taille = 0;
    // First pass with a null buffer only asks for the type and the byte size. If it fails (for
    // example ERROR_FILE_NOT_FOUND), that code is returned with empty octets.
    lue.resultat = RegQueryValueExW(cle, nom, nullptr, &lue.type, nullptr, &taille);
    if (lue.resultat != ERROR_SUCCESS)
        return lue;
    // The second query fills a buffer of exactly the reported size. taille then holds the bytes
    // written, which for these values equals the stored size.
    lue.octets.resize(static_cast<int>(taille));
    lue.resultat =
        RegQueryValueExW(cle, nom, nullptr, &lue.type, reinterpret_cast<LPBYTE>(lue.octets.data()), &taille);
    return lue;
}

// Writes the QByteArray's bytes unchanged under the given type and returns the Win32 code, so
// callers can check it or ignore it.
LONG MetsValeur(HKEY cle, LPCWSTR nom, DWORD type, const QByteArray& octets) {
    return RegSetValueExW(cle, nom, 0, type, reinterpret_cast<const BYTE*>(octets.constData()),
                          static_cast<DWORD>(octets.size()));
}

// Fixture that isolates elevation and handle lifetime for each test on top of MachineDeTest.
class TestsRegistreWin32 : public MachineDeTest {
protected:
    // Saves the current elevation before forcing non-elevated. Tests that need HKLM writes call
    // Processus::MetsEleve(true) themselves.
    void SetUp() override {
        MachineDeTest::SetUp();
        eleve = Processus::EstEleve();
        Processus::MetsEleve(false);
    }

    // Every handle kept by Garde is closed before elevation is restored and before the base
    // TearDown runs.
    void TearDown() override {
        for (HKEY cle : ouvertes)
            RegCloseKey(cle);
        Processus::MetsEleve(eleve);
        MachineDeTest::TearDown();
    }

    // Replaces the hive file for a root with exact bytes, creating its folder first. The ASSERTs
    // end only this helper, so a caller continues after a failure here.
    void EcrisRuche(Ruche::Racine racine, const QByteArray& texte) const {
        const QString chemin = Ruche::Fichier(racine);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(chemin).absolutePath()));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(texte), texte.size());
    }

    // Returns the hive file's raw bytes, or an empty array when the file cannot be opened, for
    // example when nothing has been written yet.
    QByteArray LisRuche(Ruche::Racine racine) const {
        QFile f(Ruche::Fichier(racine));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A key opened or created for the test, closed at its end; null when refused.
    HKEY Ouvre(HKEY racine, LPCWSTR chemin, REGSAM sam) {
        // The return code is only EXPECTed, so a refused open is reported and the test goes on
        // with a null handle.
        HKEY cle = nullptr;
        EXPECT_EQ(RegOpenKeyExW(racine, chemin, 0, sam, &cle), ERROR_SUCCESS);
        return Garde(cle);
    }

    // Same pattern as Ouvre for RegCreateKeyExW. When disposition is given, it tells whether the
    // key was created (REG_CREATED_NEW_KEY) or already existed (REG_OPENED_EXISTING_KEY).
    HKEY Cree(HKEY racine, LPCWSTR chemin, REGSAM sam = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
        HKEY cle = nullptr;
        EXPECT_EQ(RegCreateKeyExW(racine, chemin, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, &cle,
                                  disposition),
                  ERROR_SUCCESS);
        return Garde(cle);
    }

    // Null handles are not stored, so TearDown calls RegCloseKey only on handles the API actually
    // returned.
    HKEY Garde(HKEY cle) {
        if (cle != nullptr)
            ouvertes.push_back(cle);
        return cle;
    }

private:
    // Elevation found at SetUp, put back in TearDown.
    bool eleve = false;
    // Handles to close in TearDown, in the order they were opened.
    std::vector<HKEY> ouvertes;
};

// Each value type is written and read back with the same type and bytes, including the default
// value, which is named by nullptr.
TEST_F(TestsRegistreWin32, ChaqueTypeSeRelitAvecSonTypeEtSesOctets) {
    struct Cas {
        const char16_t* nom;
        DWORD type;
        QByteArray octets;
    };
    // The REG_MULTI_SZ data is two terminated strings followed by one extra zero unit, the layout
    // a list ends with.
    const Cas cas[] = {
        {u"Mot", REG_DWORD, Octets({0xff, 0xff, 0xff, 0xff})},
        {u"Quad", REG_QWORD, Octets({0xef, 0xcd, 0xab, 0x89, 0x67, 0x45, 0x23, 0x01})},
        {u"Octets", REG_BINARY, Octets({0x00, 0x0a, 0xff})},
        {u"Liste", REG_MULTI_SZ, TexteZ("un") + TexteZ("deux") + Octets({0, 0})},
        {u"Développé", REG_EXPAND_SZ, TexteZ("%SystemRoot%\\system32")},
        {u"Texte", REG_SZ, TexteZ("abc")},
        {nullptr, REG_SZ, TexteZ("défaut")},
    };
    DWORD disposition = 0;
    // KEY_WRITE alone is enough for the writes below. The disposition shows the key did not exist
    // before.
    HKEY cle = Cree(HKEY_CURRENT_USER, u"Software\\Essai", KEY_WRITE, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    for (const Cas& c : cas)
        EXPECT_EQ(MetsValeur(cle, c.nom, c.type, c.octets), ERROR_SUCCESS);
    // Checked right after the writes and before any read, so the hive file is already on disk with
    // the byte order mark that regedit uses.
    EXPECT_TRUE(LisRuche(Ruche::UtilisateurCourant).startsWith("\xFF\xFE")) << "written as regedit writes";

    // A second handle opened for reading, to show the values come back through a fresh open and
    // not only through the writing handle.
    HKEY lecture = Ouvre(HKEY_CURRENT_USER, u"Software\\Essai", KEY_READ);
    for (const Cas& c : cas) {
        const Lue lue = LisValeur(lecture, c.nom);
        EXPECT_EQ(lue.resultat, ERROR_SUCCESS);
        EXPECT_EQ(lue.type, c.type);
        EXPECT_EQ(lue.octets, c.octets);
    }
    DWORD taille = 0;
    EXPECT_EQ(RegQueryValueExW(lecture, u"Texte", nullptr, nullptr, nullptr, &taille), ERROR_SUCCESS);
    // TexteZ("abc") gives three UTF-16 units plus a zero unit, so 4 × 2 = 8 bytes.
    EXPECT_EQ(taille, 8u) << "the terminating zero counts";

    BYTE petit[4] = {};
    DWORD type = REG_NONE;
    taille = sizeof petit;
    // A 4-byte buffer is too small for the list, so ERROR_MORE_DATA is returned. Even so, taille
    // is set to the full size and the type is filled in.
    EXPECT_EQ(RegQueryValueExW(lecture, u"Liste", nullptr, &type, petit, &taille), ERROR_MORE_DATA);
    // 18 bytes = TexteZ("un") 6 + TexteZ("deux") 10 + the closing 2 zero bytes.
    EXPECT_EQ(taille, 18u);
    EXPECT_EQ(type, REG_MULTI_SZ);
    EXPECT_EQ(RegQueryValueExW(lecture, u"Absente", nullptr, &type, nullptr, &taille), ERROR_FILE_NOT_FOUND);
}

// A real regedit export is used as the hive as is. A value added and then removed must leave the
// file byte for byte as exported, so rewriting keeps the file's exact layout.
TEST_F(TestsRegistreWin32, UneExportationDeRegeditSertDeRucheEtSeReecritTelleQuelle) {
    QFile exportation(Donnee("registre/HKCU-regedit.reg"));
    ASSERT_TRUE(exportation.open(QIODevice::ReadOnly));
    const QByteArray octets = exportation.readAll();
    EcrisRuche(Ruche::UtilisateurCourant, octets);
    HKEY cle = Ouvre(HKEY_CURRENT_USER, u"Software\\Exemple", KEY_ALL_ACCESS);
    const Lue mot = LisValeur(cle, u"Mot");
    EXPECT_EQ(mot.type, REG_DWORD);
    EXPECT_EQ(mot.octets, Octets({0xff, 0xff, 0xff, 0xff}));
    // The default value (null name) comes from the export's default entry.
    EXPECT_EQ(LisValeur(cle, nullptr).octets, TexteZ("Valeur par défaut"));

    EXPECT_EQ(MetsValeur(cle, u"Ajoutée", REG_BINARY, Octets({1})), ERROR_SUCCESS);
    // The write reaches the file at once, so the content differs while the extra value exists.
    EXPECT_NE(LisRuche(Ruche::UtilisateurCourant), octets);
    EXPECT_EQ(RegDeleteValueW(cle, u"Ajoutée"), ERROR_SUCCESS);
    EXPECT_EQ(LisRuche(Ruche::UtilisateurCourant), octets);
}

// The 32-bit view sends paths under HKLM\SOFTWARE to SOFTWARE\WOW6432Node. HKLM keys outside
// SOFTWARE, and HKCU keys, are seen the same from both views.
TEST_F(TestsRegistreWin32, LaVue32BitsPasseParWow6432NodeSousHklmSeulement) {
    EcrisRuche(Ruche::MachineLocale,
               kEntete + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\X]\r\n\"v\"=\"32\"\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SYSTEM\\Commun]\r\n\"v\"=\"systeme\"\r\n");
    HKEY cle = nullptr;
    // Outside SOFTWARE, both views see the same keys.
    EXPECT_EQ(
        LisValeur(Ouvre(HKEY_LOCAL_MACHINE, u"SYSTEM\\Commun", KEY_READ | KEY_WOW64_32KEY), u"v").octets,
        TexteZ("systeme"));
    // With the 64-bit flag, or with no view flag, SOFTWARE\X is looked up as written and does not
    // exist.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\X", 0, KEY_READ | KEY_WOW64_64KEY, &cle),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\X", 0, KEY_READ, &cle), ERROR_FILE_NOT_FOUND);
    // Mixed case "Software" still matches, and the 32-bit flag finds the value stored under
    // WOW6432Node\X.
    cle = Ouvre(HKEY_LOCAL_MACHINE, u"Software\\X", KEY_READ | KEY_WOW64_32KEY);
    EXPECT_EQ(LisValeur(cle, u"v").octets, TexteZ("32"));
    HKEY logiciels = Ouvre(HKEY_LOCAL_MACHINE, u"SOFTWARE", KEY_READ | KEY_WOW64_32KEY);
    // A subkey opened below a 32-bit-view handle without any flag is still redirected, so the view
    // stays with the handle.
    EXPECT_EQ(LisValeur(Ouvre(logiciels, u"X", KEY_READ), u"v").octets, TexteZ("32"));
    // Naming WOW6432Node explicitly in the 32-bit view opens the same key without a second
    // redirection. Ouvre fails the test otherwise.
    Ouvre(HKEY_LOCAL_MACHINE, u"SOFTWARE\\WOW6432Node\\X", KEY_READ | KEY_WOW64_32KEY);

    // Elevation is needed from here, since a non-elevated process may not create keys under HKLM.
    Processus::MetsEleve(true);
    MetsValeur(Cree(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Y", KEY_WRITE | KEY_WOW64_32KEY), u"v", REG_SZ,
               TexteZ("y"));
    // The key created as SOFTWARE\Y through the 32-bit view is found under WOW6432Node by a plain
    // read.
    EXPECT_EQ(LisValeur(Ouvre(HKEY_LOCAL_MACHINE, u"SOFTWARE\\WOW6432Node\\Y", KEY_READ), u"v").octets,
              TexteZ("y"));

    // Under HKCU the 32-bit flag changes nothing: the 64-bit view reads the same value and no
    // WOW6432Node key appears.
    MetsValeur(Cree(HKEY_CURRENT_USER, u"Software\\Partagee", KEY_WRITE | KEY_WOW64_32KEY), u"v", REG_SZ,
               TexteZ("commun"));
    EXPECT_EQ(
        LisValeur(Ouvre(HKEY_CURRENT_USER, u"Software\\Partagee", KEY_READ | KEY_WOW64_64KEY), u"v").octets,
        TexteZ("commun"));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\WOW6432Node", 0, KEY_READ, &cle),
              ERROR_FILE_NOT_FOUND);
}

// Without elevation, every write request under HKLM is refused with ERROR_ACCESS_DENIED, and the
// hive file stays byte for byte unchanged. Read access keeps working.
TEST_F(TestsRegistreWin32, UnProcessusNonEleveNeChangeRienSousHklm) {
    EcrisRuche(Ruche::MachineLocale,
               kEntete + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Existante]\r\n\"v\"=\"1\"\r\n");
    const QByteArray avant = LisRuche(Ruche::MachineLocale);
    HKEY cle = nullptr;
    const QByteArray donnees = TexteZ("2");
    const auto donneesBrutes = reinterpret_cast<const BYTE*>(donnees.constData());
    // Creating a missing key is refused even when only KEY_READ is asked for, because creating it
    // would be a write.
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nouvelle", 0, nullptr, 0, KEY_READ, nullptr,
                              &cle, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Existante", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &cle, nullptr),
              ERROR_ACCESS_DENIED);
    // Each right that allows a change is refused at open time, alone or as part of KEY_WRITE or
    // KEY_ALL_ACCESS.
    for (REGSAM droits : {KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_WRITE, KEY_ALL_ACCESS})
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Existante", 0, droits, &cle),
                  ERROR_ACCESS_DENIED);
    // 4 bytes = TexteZ("2"), one UTF-16 unit and a zero unit. Writing a value at the root handle
    // is refused like the others.
    EXPECT_EQ(RegSetValueExW(HKEY_LOCAL_MACHINE, u"v", 0, REG_SZ, donneesBrutes, 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Existante"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Existante", 0, 0), ERROR_ACCESS_DENIED);

    HKEY lecture = Ouvre(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Existante", KEY_READ);
    EXPECT_EQ(LisValeur(lecture, u"v").octets, TexteZ("1"));
    // A read handle cannot write or delete values, even later.
    EXPECT_EQ(RegSetValueExW(lecture, u"v", 0, REG_SZ, donneesBrutes, 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(lecture, u"v"), ERROR_ACCESS_DENIED);
    DWORD disposition = 0;
    // Opening an existing key through RegCreateKeyExW with KEY_READ is allowed and reports
    // REG_OPENED_EXISTING_KEY, since nothing gets created.
    Cree(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Existante", KEY_READ, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(LisRuche(Ruche::MachineLocale), avant);

    // After elevation the same kinds of requests succeed.
    Processus::MetsEleve(true);
    EXPECT_EQ(MetsValeur(Cree(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nouvelle", KEY_WRITE), u"v", REG_SZ, donnees),
              ERROR_SUCCESS);
    EXPECT_EQ(
        MetsValeur(Ouvre(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Existante", KEY_SET_VALUE), u"v", REG_SZ, donnees),
        ERROR_SUCCESS);
    EXPECT_EQ(LisValeur(Ouvre(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nouvelle", KEY_READ), u"v").octets, donnees);
    // The handle opened before elevation sees the new value, so a handle reads current data and
    // not a copy taken at open time.
    EXPECT_EQ(LisValeur(lecture, u"v").octets, donnees);
}

// Run only by DeuxProcessusEcriventEnMemeTemps, in a process of its own: writes
// 50 values named after REGISTRE_ECRIVAIN, one locked write each.
TEST(TestsRegistreProcessus, DISABLED_Ecrivain) {
    // The prefix keeps this process's value names apart from the other writer's, for example
    // A0…A49 and B0…B49.
    const QString prefixe = qEnvironmentVariable("REGISTRE_ECRIVAIN");
    ASSERT_FALSE(prefixe.isEmpty());
    HKEY cle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Concurrence", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &cle, nullptr),
              ERROR_SUCCESS);
    // Each value's data is its own index as a 4-byte DWORD, which lets the parent check every
    // value individually.
    for (DWORD i = 0; i < 50; ++i) {
        const std::u16string nom = Large(prefixe + QString::number(i));
        ASSERT_EQ(RegSetValueExW(cle, nom.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i),
                  ERROR_SUCCESS);
    }
    RegCloseKey(cle);
}

TEST_F(TestsRegistreWin32, DeuxProcessusEcriventEnMemeTemps) {
    // The two children are started before either is waited on, so their writes to the same HKCU
    // hive can overlap.
    QProcess ecrivains[2];
    const QString prefixes[2] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        // The children use this test's machine root, so both write into the hive this process then
        // reads.
        environnement.insert("VIRELINE_MACHINE", Racine());
        environnement.insert("REGISTRE_ECRIVAIN", prefixes[i]);
        ecrivains[i].setProcessEnvironment(environnement);
        // Runs this executable again, turning on disabled tests and filtering to the writer alone.
        ecrivains[i].start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=TestsRegistreProcessus.DISABLED_Ecrivain"});
    }
    for (QProcess& ecrivain : ecrivains) {
        // Waits up to 120000 ms for each child. An exit code other than 0 prints the child's
        // output to help diagnose the failure.
        ASSERT_TRUE(ecrivain.waitForFinished(120000));
        EXPECT_EQ(ecrivain.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ecrivain.exitCode(), 0) << ecrivain.readAllStandardOutput().toStdString();
        // The registry code's diagnostics start with "Registre", so none may appear on the
        // children's stderr.
        EXPECT_FALSE(ecrivain.readAllStandardError().contains("Registre"));
    }
    HKEY cle = Ouvre(HKEY_CURRENT_USER, u"Software\\Concurrence", KEY_READ);
    DWORD valeurs = 0;
    EXPECT_EQ(RegQueryInfoKeyW(cle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valeurs, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // 100 = 2 writers × 50 values: no write from one process was lost when the other saved the
    // hive.
    EXPECT_EQ(valeurs, 100u);
    for (const QString& prefixe : prefixes) {
        for (DWORD i = 0; i < 50; ++i) {
            const std::u16string nom = Large(prefixe + QString::number(i));
            const Lue lue = LisValeur(cle, nom.c_str());
            EXPECT_EQ(lue.type, REG_DWORD);
            // The stored bytes are the 4 bytes of the index i, matching what the writer passed.
            EXPECT_EQ(lue.octets, QByteArray(reinterpret_cast<const char*>(&i), sizeof i));
        }
    }
}

// Run only by UneRucheRemplaceeParUnAutreProcessusEstRelue, in a process of its
// own: sets Software\Remplacee "v" to REGISTRE_VALEUR.
TEST(TestsRegistreProcessus, DISABLED_Remplacant) {
    // The value is written as REG_SZ with its terminating zero: (size + 1) × 2 bytes.
    const std::u16string valeur = Large(qEnvironmentVariable("REGISTRE_VALEUR"));
    ASSERT_FALSE(valeur.empty());
    HKEY cle = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Remplacee", 0, KEY_SET_VALUE, &cle),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(cle, u"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(valeur.c_str()),
                             static_cast<DWORD>((valeur.size() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(cle);
}

// The keys this process read or wrote are not trusted once another process has
// saved the hive, even when the new file has the old one's size.
TEST_F(TestsRegistreWin32, UneRucheRemplaceeParUnAutreProcessusEstRelue) {
    HKEY cle = Cree(HKEY_CURRENT_USER, u"Software\\Remplacee");
    ASSERT_EQ(MetsValeur(cle, u"v", REG_SZ, TexteZ("aaaa")), ERROR_SUCCESS);
    // Size after writing "aaaa". The replacements "bbbb" and "cccc" have the same length, so the
    // file size stays the same.
    const qint64 taille = QFileInfo(Ruche::Fichier(Ruche::UtilisateurCourant)).size();
    for (const char* valeur : {"bbbb", "cccc"}) {
        // Read once the clock has moved past the file's times: then its fingerprint alone is trusted.
        ChangementsFichier::AttendsTic(Ruche::Fichier(Ruche::UtilisateurCourant));
        // This read happens before the child runs, so the key's current state has been read here
        // first.
        EXPECT_EQ(LisValeur(cle, u"v").octets.size(), TexteZ("aaaa").size());
        QProcess remplacant;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert("VIRELINE_MACHINE", Racine());
        environnement.insert("REGISTRE_VALEUR", valeur);
        remplacant.setProcessEnvironment(environnement);
        // The child sets "v" to the new value and saves the hive from its own process.
        remplacant.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=TestsRegistreProcessus.DISABLED_Remplacant"});
        ASSERT_TRUE(remplacant.waitForFinished(120000));
        EXPECT_EQ(remplacant.exitCode(), 0) << remplacant.readAllStandardOutput().toStdString();
        // The size check shows the change is noticed even though the file length did not change.
        EXPECT_EQ(QFileInfo(Ruche::Fichier(Ruche::UtilisateurCourant)).size(), taille) << "same size";
        // The next read through the same handle must return the child's value, not the one read
        // before.
        EXPECT_EQ(LisValeur(cle, u"v").octets, TexteZ(valeur));
    }
}

// A hive that cannot be parsed makes opens, creates and writes fail with ERROR_BADDB. Each failure
// writes one message to stderr, and the file is left untouched.
TEST_F(TestsRegistreWin32, UneRucheIlisibleEstSignaleeEtLaisseeTelleQuelle) {
    const QByteArray illisible = kEntete + "[HKEY_CURRENT_USER\\Software]\r\n\"a\"=hex:01,zz\r\n";
    EcrisRuche(Ruche::UtilisateurCourant, illisible);
    const std::string fichier = Ruche::Fichier(Ruche::UtilisateurCourant).toStdString();
    HKEY cle = nullptr;
    const QByteArray donnees = TexteZ("b");
    // Stderr is captured around all three calls, so the expected text must list the parse message
    // once and the refused-change message once, in this order.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &cle), ERROR_BADDB);
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\B", 0, nullptr, 0, KEY_WRITE, nullptr, &cle, nullptr),
        ERROR_BADDB);
    // A write straight at the root handle is refused in the same way.
    EXPECT_EQ(MetsValeur(HKEY_CURRENT_USER, u"b", REG_SZ, donnees), ERROR_BADDB);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Registre : " + fichier +
                  " : ligne 4 : octet hexadécimal invalide « zz » ; le fichier est laissé tel quel\n"
                  "Registre : " +
                  fichier + " : modification refusée : la ruche est illisible\n");
    // The refused calls did not rewrite the bad file.
    EXPECT_EQ(LisRuche(Ruche::UtilisateurCourant), illisible);
}

// A closed handle, an invented value and null are all refused with ERROR_INVALID_HANDLE by every
// function that takes a key handle, and the hive file does not change.
TEST_F(TestsRegistreWin32, UnePoigneeFermeeOuInventeeEstRefusee) {
    HKEY fermee = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &fermee,
                              nullptr),
              ERROR_SUCCESS);
    // Closed at once, so this handle value is no longer one the API gave out.
    EXPECT_EQ(RegCloseKey(fermee), ERROR_SUCCESS);
    const QByteArray avant = LisRuche(Ruche::UtilisateurCourant);
    const HKEY poignees[] = {fermee, reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x1234)), nullptr};
    WCHAR nom[16];
    // taille is shared by several calls below. Each call is refused before it would write through
    // the pointers.
    DWORD taille = 16;
    BYTE donnees[4] = {};
    HKEY cle = nullptr;
    for (HKEY poignee : poignees) {
        EXPECT_EQ(RegOpenKeyExW(poignee, u"x", 0, KEY_READ, &cle), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCreateKeyExW(poignee, u"x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &cle, nullptr),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryInfoKeyW(poignee, nullptr, nullptr, nullptr, &taille, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryValueExW(poignee, u"x", nullptr, nullptr, donnees, &taille), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegEnumKeyExW(poignee, 0, nom, &taille, nullptr, nullptr, nullptr, nullptr),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegEnumValueW(poignee, 0, nom, &taille, nullptr, nullptr, nullptr, nullptr),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegSetValueExW(poignee, u"x", 0, REG_BINARY, donnees, 4), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteValueW(poignee, u"x"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteTreeW(poignee, u"x"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteKeyExW(poignee, u"x", 0, 0), ERROR_INVALID_HANDLE);
        // Closing a handle that is not open is refused as well, so a double close is reported.
        EXPECT_EQ(RegCloseKey(poignee), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(LisRuche(Ruche::UtilisateurCourant), avant);
}

// RegQueryInfoKeyW gives counts and longest sizes. Subkeys are enumerated in case-insensitive name
// order, and values in the order they appear in the hive.
TEST_F(TestsRegistreWin32, EnumerationEtInformationsDUneCle) {
    EcrisRuche(Ruche::UtilisateurCourant, kEntete + "[HKEY_CURRENT_USER\\Software\\Liste]\r\n"
                                                    "\"b\"=dword:00000001\r\n"
                                                    "\"Alpha\"=\"x\"\r\n"
                                                    "@=\"défaut\"\r\n"
                                                    "[HKEY_CURRENT_USER\\Software\\Liste\\zeta]\r\n"
                                                    "[HKEY_CURRENT_USER\\Software\\Liste\\Beta]\r\n"
                                                    "[HKEY_CURRENT_USER\\Software\\Liste\\alpha longue]\r\n");
    // The path is written in other cases than in the hive, and the key still opens.
    HKEY cle = Ouvre(HKEY_CURRENT_USER, u"software\\LISTE", KEY_READ);
    // classe starts at 7 and texteClasse at 'x', so the test can see both being overwritten.
    DWORD sousCles = 0, nomSousCle = 0, valeurs = 0, nomValeur = 0, donnees = 0, classe = 7;
    WCHAR texteClasse[4] = {u'x'};
    EXPECT_EQ(RegQueryInfoKeyW(cle, texteClasse, &classe, nullptr, &sousCles, &nomSousCle, nullptr, &valeurs,
                               &nomValeur, &donnees, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ((std::vector<DWORD>{sousCles, nomSousCle, valeurs, nomValeur, donnees, classe}),
              (std::vector<DWORD>{3, 12, 3, 5, 14, 0}));
    EXPECT_EQ(texteClasse[0], 0);

    std::vector<std::u16string> noms;
    WCHAR nom[16];
    DWORD taille = 16;
    // taille is reset to 16 after each call, because every call replaces it with the returned
    // name's length without the zero.
    for (DWORD i = 0;
         RegEnumKeyExW(cle, i, nom, &taille, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, taille = 16)
        noms.emplace_back(nom, taille);
    // Sorting ignores case: "alpha longue" comes before "Beta" before "zeta", while the hive lists
    // zeta first.
    EXPECT_EQ(noms, (std::vector<std::u16string>{u"alpha longue", u"Beta", u"zeta"}));
    // 12 units cannot hold "alpha longue" and its zero, so ERROR_MORE_DATA is returned.
    taille = 12;
    EXPECT_EQ(RegEnumKeyExW(cle, 0, nom, &taille, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    taille = 16;
    // Index 3 is past the 3 subkeys.
    EXPECT_EQ(RegEnumKeyExW(cle, 3, nom, &taille, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    noms.clear();
    std::vector<DWORD> types;
    DWORD type = REG_NONE;
    for (DWORD i = 0; RegEnumValueW(cle, i, nom, &taille, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, taille = 16) {
        noms.emplace_back(nom, taille);
        types.push_back(type);
    }
    // Values keep the hive's order, and the default value comes back with an empty name.
    EXPECT_EQ(noms, (std::vector<std::u16string>{u"b", u"Alpha", u""}));
    EXPECT_EQ(types, (std::vector<DWORD>{REG_DWORD, REG_SZ, REG_SZ}));
    BYTE petit[2];
    DWORD tailleDonnees = sizeof petit;
    taille = 16;
    // A 2-byte buffer is too small for the default value, and the full 14 bytes are reported.
    EXPECT_EQ(RegEnumValueW(cle, 2, nom, &taille, nullptr, &type, petit, &tailleDonnees), ERROR_MORE_DATA);
    EXPECT_EQ(tailleDonnees, 14u);
}

// Names are matched without regard to case, but they keep the case they were first given.
TEST_F(TestsRegistreWin32, LesNomsIgnorentLaCasseEtLaGardent) {
    MetsValeur(Cree(HKEY_CURRENT_USER, u"Software\\MaCle"), u"Nom", REG_SZ, TexteZ("1"));
    // "SOFTWARE\macle\" with a trailing backslash opens the key created as "Software\MaCle".
    HKEY cle = Cree(HKEY_CURRENT_USER, u"SOFTWARE\\macle\\");
    // Writing "NOM" replaces "Nom" rather than adding a second value, and the stored name keeps
    // its first case.
    EXPECT_EQ(MetsValeur(cle, u"NOM", REG_SZ, TexteZ("2")), ERROR_SUCCESS);
    WCHAR nom[16];
    DWORD taille = 16;
    ASSERT_EQ(RegEnumValueW(cle, 0, nom, &taille, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(nom, taille), u"Nom");
    // Only one value exists, so index 1 gives ERROR_NO_MORE_ITEMS.
    EXPECT_EQ(RegEnumValueW(cle, 1, nom, &taille, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    taille = 16;
    ASSERT_EQ(RegEnumKeyExW(Ouvre(HKEY_CURRENT_USER, u"software", KEY_READ), 0, nom, &taille, nullptr,
                            nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(nom, taille), u"MaCle");
    // The data is the second write's, read back through a name in yet another case.
    EXPECT_EQ(LisValeur(cle, u"nom").octets, TexteZ("2"));
}

// Deleting values and keys: missing names give ERROR_FILE_NOT_FOUND, and keys with subkeys are
// refused by RegDeleteKeyExW. RegDeleteTreeW removes whole branches, and handles to removed keys
// then give ERROR_KEY_DELETED.
TEST_F(TestsRegistreWin32, SuppressionsDeValeursEtDeCles) {
    HKEY milieu = Cree(HKEY_CURRENT_USER, u"Software\\A\\B");
    MetsValeur(milieu, u"v", REG_SZ, TexteZ("b"));
    MetsValeur(Cree(HKEY_CURRENT_USER, u"Software\\A\\B\\C"), u"v", REG_SZ, TexteZ("c"));
    EXPECT_EQ(RegDeleteValueW(milieu, u"absente"), ERROR_FILE_NOT_FOUND);
    // "V" matches the value stored as "v".
    EXPECT_EQ(RegDeleteValueW(milieu, u"V"), ERROR_SUCCESS);
    EXPECT_EQ(LisValeur(milieu, u"v").resultat, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyExW(HKEY_CURRENT_USER, u"Software\\A\\B", 0, 0), ERROR_ACCESS_DENIED)
        << "has a sub-key";
    EXPECT_EQ(RegDeleteKeyExW(HKEY_CURRENT_USER, u"Software\\A\\B\\C", 0, 0), ERROR_SUCCESS);
    // A second delete of the same key finds nothing.
    EXPECT_EQ(RegDeleteKeyExW(HKEY_CURRENT_USER, u"Software\\A\\B\\C", 0, 0), ERROR_FILE_NOT_FOUND);

    MetsValeur(Cree(HKEY_CURRENT_USER, u"Software\\A\\B\\C"), u"v", REG_SZ, TexteZ("c"));
    MetsValeur(milieu, u"v", REG_SZ, TexteZ("b"));
    // A null subkey makes RegDeleteTreeW empty the key behind the handle, removing its values and
    // subkeys while keeping the key itself.
    EXPECT_EQ(RegDeleteTreeW(milieu, nullptr), ERROR_SUCCESS);
    // Both counters start at 1, so the zero sum shows the call really wrote them.
    DWORD sousCles = 1, valeurs = 1;
    EXPECT_EQ(RegQueryInfoKeyW(milieu, nullptr, nullptr, nullptr, &sousCles, nullptr, nullptr, &valeurs,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(sousCles + valeurs, 0u) << "emptied, still there";

    // "a" matches the key A. A second call finds it gone.
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\a"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\A"), ERROR_FILE_NOT_FOUND);
    // milieu was under the removed branch, so reads and writes through it now give
    // ERROR_KEY_DELETED.
    EXPECT_EQ(LisValeur(milieu, u"v").resultat, ERROR_KEY_DELETED);
    EXPECT_EQ(MetsValeur(milieu, u"v", REG_SZ, TexteZ("b")), ERROR_KEY_DELETED);
    // The hive root cannot be emptied, and Software still opens afterwards.
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, nullptr), ERROR_ACCESS_DENIED) << "a hive is never emptied";
    Ouvre(HKEY_CURRENT_USER, u"Software", KEY_READ);
}

// Repeated and trailing backslashes inside a path are merged, so all these spellings name
// Software\A\B.
TEST_F(TestsRegistreWin32, LesBarresRepeteesOuFinalesSontPasseesCommeSousWindows) {
    DWORD disposition = 0;
    MetsValeur(Cree(HKEY_CURRENT_USER, u"Software\\\\A\\\\\\B\\\\", KEY_ALL_ACCESS, &disposition), u"v",
               REG_SZ, TexteZ("b"));
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(LisValeur(Ouvre(HKEY_CURRENT_USER, u"Software\\A\\B", KEY_READ), u"v").octets, TexteZ("b"));
    HKEY cle = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\A\\\\B\\", 0, KEY_READ, &cle), ERROR_SUCCESS);
    // Kept so TearDown closes it, since RegOpenKeyExW was called directly here.
    Garde(cle);
    // Deleting through another spelling of the same path removes A with B under it.
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\\\A\\"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\A", 0, KEY_READ, &cle), ERROR_FILE_NOT_FOUND);
}

// "Extensible" has 10 units and does not fit in 5. Type and data size are still returned along
// with ERROR_MORE_DATA.
TEST_F(TestsRegistreWin32, UnNomTropLongPourLeTamponDonneQuandMemeTypeEtTaille) {
    HKEY cle = Cree(HKEY_CURRENT_USER, u"Software\\Essai");
    MetsValeur(cle, u"Extensible", REG_EXPAND_SZ, TexteZ("%SystemRoot%"));
    WCHAR nom[5];
    DWORD taille = 5;
    DWORD type = REG_NONE;
    DWORD tailleDonnees = 0;
    EXPECT_EQ(RegEnumValueW(cle, 0, nom, &taille, nullptr, &type, nullptr, &tailleDonnees), ERROR_MORE_DATA);
    // The name length is not changed to the needed size on this failure.
    EXPECT_EQ(taille, 5u) << "left as given";
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    // 26 = "%SystemRoot%" (12 units) + its zero unit, × 2 bytes.
    EXPECT_EQ(tailleDonnees, 26u);
}

// When stored text has no terminating zero, a read adds a 2-byte zero only if the buffer has room
// for it. The returned size stays the stored size. Binary data and text that already ends in a
// zero get nothing added.
TEST_F(TestsRegistreWin32, UnTexteSansZeroEnRecoitUnQuandLeTamponALaPlace) {
    struct Cas {
        const char* nom;
        DWORD type;
        QByteArray octets;
        DWORD place;
        // Always 9 bytes: the 6 data bytes, then 3 bytes showing what the call wrote after them.
        QByteArray lus; // the buffer after the call, 0xcc where nothing was written
    };
    const QByteArray abc = Octets({'a', 0, 'b', 0, 'c', 0});
    // abc is 6 bytes without a terminator. With place 8 a zero fits at bytes 6–7. With place 7
    // only one byte is left, so nothing is added.
    const Cas cas[] = {
        {"texte, place pour le zéro", REG_SZ, abc, 8, abc + Octets({0, 0, 0xcc})},
        {"texte, place trop juste", REG_SZ, abc, 7, abc + Octets({0xcc, 0xcc, 0xcc})},
        {"liste", REG_MULTI_SZ, abc, 8, abc + Octets({0, 0, 0xcc})},
        {"extensible", REG_EXPAND_SZ, abc, 9, abc + Octets({0, 0, 0xcc})},
        {"texte déjà terminé", REG_SZ, TexteZ("ab"), 8, TexteZ("ab") + Octets({0xcc, 0xcc, 0xcc})},
        {"octets", REG_BINARY, abc, 8, abc + Octets({0xcc, 0xcc, 0xcc})},
    };
    HKEY cle = Cree(HKEY_CURRENT_USER, u"Software\\Essai");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case overwrites the same value "v", so the key holds one value and enumeration
        // index 0 reads it.
        MetsValeur(cle, u"v", c.type, c.octets);
        // The same rule is checked through RegQueryValueExW and through RegEnumValueW.
        for (bool enumeration : {false, true}) {
            // 3 bytes of 0xcc beyond the announced size show any write past it.
            QByteArray tampon(static_cast<int>(c.place) + 3, static_cast<char>(0xcc));
            DWORD taille = c.place;
            WCHAR nom[4];
            DWORD tailleNom = 4;
            const LONG resultat = enumeration
                                      ? RegEnumValueW(cle, 0, nom, &tailleNom, nullptr, nullptr,
                                                      reinterpret_cast<LPBYTE>(tampon.data()), &taille)
                                      : RegQueryValueExW(cle, u"v", nullptr, nullptr,
                                                         reinterpret_cast<LPBYTE>(tampon.data()), &taille);
            EXPECT_EQ(resultat, ERROR_SUCCESS);
            // The stored size is reported (6 here), not the size including the added zero.
            EXPECT_EQ(taille, static_cast<DWORD>(c.octets.size())) << "the stored size";
            EXPECT_EQ(tampon.left(c.lus.size()), c.lus);
        }
    }
}

// An empty subkey name makes RegDeleteKeyExW delete the key behind the handle itself. The usual
// refusals for a key with subkeys and for a hive root still apply.
TEST_F(TestsRegistreWin32, UneSousCleVideDesigneLaCleElleMemePourLaSupprimer) {
    HKEY seule = Cree(HKEY_CURRENT_USER, u"Software\\Seule");
    HKEY parent = Cree(HKEY_CURRENT_USER, u"Software\\Parent\\Enfant");
    EXPECT_EQ(RegDeleteKeyExW(seule, u"", 0, 0), ERROR_SUCCESS);
    // The handle still exists but its key is gone.
    EXPECT_EQ(LisValeur(seule, u"v").resultat, ERROR_KEY_DELETED);
    HKEY cle = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Seule", 0, KEY_READ, &cle), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyExW(Ouvre(HKEY_CURRENT_USER, u"Software\\Parent", KEY_ALL_ACCESS), u"", 0, 0),
              ERROR_ACCESS_DENIED)
        << "has a sub-key";
    EXPECT_EQ(RegDeleteKeyExW(HKEY_CURRENT_USER, u"", 0, 0), ERROR_ACCESS_DENIED) << "a hive's root";
    // The refused delete left Parent\Enfant in place. The value is missing but the key still
    // opens.
    EXPECT_EQ(LisValeur(parent, u"v").resultat, ERROR_FILE_NOT_FOUND) << "still there";
}

// Requests with bad paths or bad arguments are refused before anything is written. Without a
// chosen machine, the call fails with an I/O error and a stderr message.
TEST_F(TestsRegistreWin32, LesDemandesMalFormeesSontRefusees) {
    HKEY cle = nullptr;
    BYTE donnees[4] = {};
    // A path starting with a backslash, or made of one backslash alone, gives ERROR_BAD_PATHNAME
    // to each function that takes a path.
    for (const char16_t* chemin : {u"\\Software", u"\\"}) {
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, chemin, 0, KEY_READ, &cle), ERROR_BAD_PATHNAME);
        EXPECT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, chemin, 0, nullptr, 0, KEY_WRITE, nullptr, &cle, nullptr),
            ERROR_BAD_PATHNAME);
        EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, chemin), ERROR_BAD_PATHNAME);
        EXPECT_EQ(RegDeleteKeyExW(HKEY_CURRENT_USER, chemin, 0, 0), ERROR_BAD_PATHNAME);
    }
    // Asking for both the 32-bit and the 64-bit view at once is invalid.
    EXPECT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ | KEY_WOW64_32KEY | KEY_WOW64_64KEY, &cle),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    // Control characters such as a newline are refused in key names, and CR/LF in value names.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\a\nb", 0, nullptr, 0, KEY_WRITE, nullptr, &cle,
                              nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, nullptr, 0, nullptr, 0, KEY_WRITE, nullptr, &cle, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"a\r\nb", 0, REG_BINARY, donnees, 4),
              ERROR_INVALID_PARAMETER);
    // A null data pointer with a nonzero size is refused.
    EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"a", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKeyExW(HKEY_CURRENT_USER, nullptr, 0, 0), ERROR_INVALID_PARAMETER);
    // "Software" followed by 512 levels "\A" makes a path 513 levels deep, which is refused.
    const std::u16string tropProfonde = Large(QString("Software") + QString("\\A").repeated(512));
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, tropProfonde.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &cle, nullptr),
              ERROR_INVALID_PARAMETER);
    // The data size pointer is required whenever a data buffer is given.
    EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"a", nullptr, nullptr, donnees, nullptr),
              ERROR_INVALID_PARAMETER);
    // None of the calls above created the HKCU hive file.
    EXPECT_FALSE(QFile::exists(Ruche::Fichier(Ruche::UtilisateurCourant))) << "nothing was written";

    // Given an empty QString, Machine::Choisis leaves no machine chosen, so the next call fails
    // with ERROR_REGISTRY_IO_FAILED. The stderr message shows "(sans machine)" where a file path
    // would be.
    Machine::Choisis(QString());
    testing::internal::CaptureStderr();
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &cle), ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Registre : (sans machine) : aucune machine n’est choisie\n");
}

} // namespace
