/*
 * Checks the recursive registry walk against a test registry filled in SetUp. The callback Visite
 * records one line per value, as path|name|type|hex of the data, so each test compares that list
 * with the expected walk. The callback's return decides whether the walk goes on. The walk's own
 * return tells whether it ran to the end, was stopped, or found nothing to start from.
 */
#include "FuncSurTousLesRegistresRecursif.h"
#include "RegistreDeTest.h"
#include "Utf16.h"

#include <string>
#include <vector>

namespace {

const QString kCle = "Software\\Corvik informatique inc.\\Vireline\\11.0\\zarozezs\\Thunderbird";

// Collects the visited lines. limite is how many lines Visite accepts before it asks the walk to
// stop, so the default of 1000 never stops the small trees used here.
struct Visites {
    std::vector<std::string> lignes;
    size_t limite = 1000;
};

// Reads each value through the open key, as the diagnostic's dump does.
bool Visite(HKEY cle, const UniChaine& chemin, const UniChaine& nom, DWORD type, void* contexte) {
    auto* visites = static_cast<Visites*>(contexte);
    // Sizes the buffer to the largest data of any value of this key, which RegQueryInfoKeyW
    // returns through its tenth argument. The buffer is then trimmed to what RegQueryValueExW
    // reports for this value, so the hex holds only this value's bytes.
    DWORD plusGrande = 0;
    EXPECT_EQ(RegQueryInfoKeyW(cle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &plusGrande, nullptr, nullptr),
              ERROR_SUCCESS);
    QByteArray donnees(static_cast<int>(plusGrande), '\0');
    DWORD taille = plusGrande;
    const std::u16string nomLarge = nom.DonneUtf16();
    EXPECT_EQ(RegQueryValueExW(cle, nomLarge.c_str(), nullptr, nullptr,
                               reinterpret_cast<LPBYTE>(donnees.data()), &taille),
              ERROR_SUCCESS);
    donnees.resize(static_cast<int>(taille));
    visites->lignes.push_back(chemin.PreteCString() + "|" + nom.PreteCString() + "|" + std::to_string(type) +
                              "|" + donnees.toHex().toStdString());
    // Returns false at the limite-th line: with limite 3, the third call gets false and no fourth
    // call is made.
    return visites->lignes.size() < visites->limite;
}

class TestsFuncSurTousLesRegistresRecursif : public RegistreDeTest {
protected:
    void SetUp() override {
        RegistreDeTest::SetUp();
        MetsValeurBrute(HKEY_CURRENT_USER, kCle, "Version", REG_SZ, TexteZ("1"));
        MetsValeurBrute(HKEY_CURRENT_USER, kCle, "Mot", REG_DWORD, QByteArray("\xff\xff\xff\xff", 4));
        MetsValeurBrute(HKEY_CURRENT_USER, kCle + "\\Profils\\b", "", REG_BINARY,
                        QByteArray("\x00\x0a\xff", 3));
        MetsValeurBrute(HKEY_CURRENT_USER, kCle + "\\Profils\\A", "x", REG_SZ, TexteZ("a"));
        // Lies outside kCle, so the expected lists show that the walk never leaves the start key.
        MetsValeurBrute(HKEY_CURRENT_USER, "Software\\Autre", "y", REG_SZ, TexteZ("hors du parcours"));
    }
};

TEST_F(TestsFuncSurTousLesRegistresRecursif, ChaqueValeurEstVisiteeDansLOrdre) {
    Visites visites;
    EXPECT_TRUE(FuncSurTousLesRegistresRecursif(HKEY_CURRENT_USER, kCle + "\\", Visite, &visites, true,
                                                KEY_WOW64_64KEY));
    const std::string cle = kCle.toStdString();
    // A key's own values come first, then its subkeys. Profils has no value and so no line, and A
    // is walked before b. The type column is the numeric REG_ constant: 1, 4 and 3.
    EXPECT_EQ(visites.lignes, (std::vector<std::string>{
                                  cle + "|Version|1|31000000",
                                  cle + "|Mot|4|ffffffff",
                                  cle + "\\Profils\\A|x|1|61000000",
                                  cle + "\\Profils\\b||3|000aff",
                              }));
}

TEST_F(TestsFuncSurTousLesRegistresRecursif, UnRefusArreteLeParcours) {
    Visites visites;
    visites.limite = 3;
    EXPECT_FALSE(
        FuncSurTousLesRegistresRecursif(HKEY_CURRENT_USER, kCle, Visite, &visites, true, KEY_WOW64_64KEY));
    EXPECT_EQ(visites.lignes.size(), 3u);
}

TEST_F(TestsFuncSurTousLesRegistresRecursif, UneCleAbsenteNAppelleRien) {
    Visites visites;
    EXPECT_FALSE(FuncSurTousLesRegistresRecursif(HKEY_CURRENT_USER, kCle + "\\Absente", Visite, &visites,
                                                 true, KEY_WOW64_64KEY));
    // Nothing was created under this machine key in the test registry, so the walk has no key to
    // start from.
    EXPECT_FALSE(FuncSurTousLesRegistresRecursif(HKEY_LOCAL_MACHINE, "Software", Visite, &visites, true,
                                                 KEY_WOW64_64KEY));
    EXPECT_FALSE(
        FuncSurTousLesRegistresRecursif(HKEY_CURRENT_USER, kCle, nullptr, &visites, true, KEY_WOW64_64KEY));
    EXPECT_TRUE(visites.lignes.empty());
}

TEST_F(TestsFuncSurTousLesRegistresRecursif, ChaqueVueParcourtSesPropresCles) {
    const QString hotes = "Software\\Mozilla\\NativeMessagingHosts";
    // Written only in the 32-bit view, while hote64 goes to the default view; each walk must see
    // just its own key.
    MetsValeurBrute(HKEY_LOCAL_MACHINE, hotes + "\\hote32", "", REG_SZ, TexteZ("3"), KEY_WOW64_32KEY);
    MetsValeurBrute(HKEY_LOCAL_MACHINE, hotes + "\\hote64", "", REG_SZ, TexteZ("6"));
    Visites vue32, vue64;
    EXPECT_TRUE(FuncSurTousLesRegistresRecursif(HKEY_LOCAL_MACHINE, hotes + "\\", Visite, &vue32, true,
                                                KEY_WOW64_32KEY));
    EXPECT_TRUE(FuncSurTousLesRegistresRecursif(HKEY_LOCAL_MACHINE, hotes + "\\", Visite, &vue64, true,
                                                KEY_WOW64_64KEY));
    const std::string chemin = hotes.toStdString();
    EXPECT_EQ(vue32.lignes, (std::vector<std::string>{chemin + "\\hote32||1|33000000"}));
    EXPECT_EQ(vue64.lignes, (std::vector<std::string>{chemin + "\\hote64||1|36000000"}));
}

} // namespace
