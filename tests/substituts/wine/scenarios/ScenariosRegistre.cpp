// Registry scenarios over the Win32 subset the module uses, built twice: against
// the stand-ins on Linux and against the real API for Windows (run under Wine).
// Both builds print the same transcript when the stand-in behaves as Windows does.
//   ScenariosRegistre <racine>          plays every scenario below HKCU\Software\<racine>
//                                       and HKLM\SOFTWARE\<racine>, and leaves what they wrote
//   ScenariosRegistre <racine> releve   prints those keys with their values

#include "AppelsRegistre.h"

#include <cstring>

namespace {

// Four bytes each set to 1 read as the DWORD 0x01010101 in either byte order.
constexpr DWORD kQuatreOctets = 4;

using Transcription::OctetsDe;

// Each char becomes one UTF-16 unit unchanged, which gives the right text only for ASCII input.
Texte TexteDe(const char* ascii) {
    return Texte(ascii, ascii + std::strlen(ascii));
}

// Plays the scenarios in a fixed order through one AppelsRegistre and keeps three handles open
// across them: utilisateur and machine from Creation, and types from Types.
class Scenarios {
public:
    explicit Scenarios(const char* nomRacine) : racine(TexteDe(nomRacine)) {}

    // The order is required. Efface clears earlier runs before any line is written. Tampons reads
    // the values Types wrote through types, and Vues writes into machine. Suppression removes A,
    // Liste and P, which earlier scenarios made. Ferme must be last because it closes the shared
    // handles.
    void Joue() {
        Efface();
        Creation();
        Chemins();
        Types();
        Tampons();
        Noms();
        Enumeration();
        Vues();
        Acces();
        Suppression();
        Ferme();
    }

    // The names passed leave out the root, so the printed lines do not carry it. An open that
    // fails gives a null handle, because Ouvre drops the return code.
    void Releve() {
        const Texte logiciel = TexteDe("Software\\") + racine;
        appels.Releve(Cle{Ouvre(HKEY_CURRENT_USER, logiciel, KEY_WOW64_64KEY), "HKCU\\Software"});
        appels.Releve(Cle{Ouvre(HKEY_LOCAL_MACHINE, logiciel, KEY_WOW64_64KEY), "HKLM\\Software"});
        // Opening WOW6432Node\<root> explicitly with the 64-bit view reaches what the 32-bit view
        // wrote in Vues.
        appels.Releve(
            Cle{Ouvre(HKEY_LOCAL_MACHINE, TexteDe("Software\\WOW6432Node\\") + racine, KEY_WOW64_64KEY),
                "HKLM\\Software\\WOW6432Node"});
    }

private:
    // Writes no transcript line; the handle starts null and the return code is dropped.
    static HKEY Ouvre(HKEY base, const Texte& sousCle, REGSAM vue) {
        HKEY poignee = nullptr;
        RegOpenKeyExW(base, sousCle.c_str(), 0, KEY_READ | vue, &poignee);
        return poignee;
    }

    // What an earlier run left, without a line: the transcript starts from nothing.
    void Efface() {
        const Texte logiciel = TexteDe("Software\\") + racine;
        RegDeleteTreeW(HKEY_CURRENT_USER, logiciel.c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, logiciel.c_str());
        // The 32-bit copy of the machine key and the SYSTEM key that Vues makes are removed too.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (TexteDe("Software\\WOW6432Node\\") + racine).c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (TexteDe("SYSTEM\\") + racine).c_str());
    }

    void Creation() {
        appels.Scenario("creation");
        const Texte logiciel = TexteDe("Software\\") + racine;
        utilisateur = appels.Cree(AppelsRegistre::Hkcu(), logiciel.c_str(), KEY_ALL_ACCESS);
        // Creating the same path a second time opens the existing key and gives a handle of its
        // own, which is closed at once.
        Cle encore = appels.Cree(AppelsRegistre::Hkcu(), logiciel.c_str(), KEY_ALL_ACCESS);
        appels.Ferme(encore);
        machine = appels.Cree(AppelsRegistre::Hklm(), logiciel.c_str(), KEY_ALL_ACCESS | KEY_WOW64_64KEY);
        // One call makes the three levels A, B and C; the next open reaches the middle level by a
        // lower-case path, checking that lookups ignore case.
        Cle profonde = appels.Cree(utilisateur, TEXTE("A\\B\\C"), KEY_ALL_ACCESS);
        appels.Infos(profonde);
        appels.Ferme(profonde);
        Cle milieu = appels.Ouvre(utilisateur, TEXTE("a\\b"), KEY_READ);
        appels.Infos(milieu);
        appels.Ferme(milieu);
        // A null sub-key, then an empty one, open the key the handle already names.
        Cle lui = appels.Ouvre(utilisateur, nullptr, KEY_READ);
        appels.Infos(lui);
        appels.Ferme(lui);
        Cle vide = appels.Ouvre(utilisateur, TEXTE(""), KEY_READ);
        appels.Ferme(vide);
        // Two lookups meant to fail: a missing leaf, and a missing middle level under the existing
        // A.
        appels.Ouvre(utilisateur, TEXTE("Absente"), KEY_READ);
        appels.Ouvre(utilisateur, TEXTE("A\\Absente\\C"), KEY_READ);
        appels.Cree(utilisateur, nullptr, KEY_READ);
        // A already exists, so this opens it with KEY_READ only; KEY_READ lacks KEY_SET_VALUE, so
        // the write below should be refused.
        Cle lecture = appels.Cree(utilisateur, TEXTE("A"), KEY_READ);
        appels.Mets(lecture, TEXTE("Refusee"), REG_DWORD, Octets(kQuatreOctets, 1));
        appels.Ferme(lecture);
    }

    void Chemins() {
        appels.Scenario("chemins");
        // A trailing separator; the key made is closed at once, and the next open tries the same
        // name with two trailing separators.
        appels.Ferme(appels.Cree(utilisateur, TEXTE("Fin\\"), KEY_ALL_ACCESS));
        appels.Ouvre(utilisateur, TEXTE("Fin\\\\"), KEY_READ);
        // An empty middle component and a leading separator, on create and then on open.
        appels.Cree(utilisateur, TEXTE("Double\\\\Barre"), KEY_ALL_ACCESS);
        appels.Cree(utilisateur, TEXTE("\\Debut"), KEY_ALL_ACCESS);
        appels.Ouvre(utilisateur, TEXTE("\\A"), KEY_READ);
        // A name with accents, a symbol and a character stored as a surrogate pair, then opened in
        // upper case to see whether case folding reaches the accents.
        appels.Cree(utilisateur, TEXTE("Cl\u00e9 \u00e9t\u00e9 \u2713 \U0001F600"), KEY_ALL_ACCESS);
        appels.Ferme(appels.Ouvre(utilisateur, TEXTE("CL\u00c9 \u00c9T\u00c9 \u2713 \U0001F600"), KEY_READ));
        // 255 units is the longest key name the registry accepts; 256 is one over.
        appels.Ferme(appels.Cree(utilisateur, Texte(255, 'n').c_str(), KEY_ALL_ACCESS));
        appels.Cree(utilisateur, Texte(256, 'n').c_str(), KEY_ALL_ACCESS);
        // The loop runs for levels 1 to 39 and adds one \P each time, so one create call makes a
        // 40-component path.
        Texte profond = TexteDe("P");
        for (int niveau = 1; niveau < 40; ++niveau)
            profond += TexteDe("\\P");
        Cle fond = appels.Cree(utilisateur, profond.c_str(), KEY_ALL_ACCESS);
        appels.MetsTexte(fond, TEXTE("Fond"), REG_SZ, TEXTE("tout en bas"));
        appels.Ferme(fond);
        Cle retrouve = appels.Ouvre(utilisateur, profond.c_str(), KEY_READ);
        appels.Lis(retrouve, TEXTE("Fond"));
        appels.Ferme(retrouve);
    }

    void Types() {
        appels.Scenario("types");
        // types stays open for Tampons and Suppression and is closed by Ferme.
        types = appels.Cree(utilisateur, TEXTE("Types"), KEY_ALL_ACCESS);
        // In name order: Wine enumerates values by name, Windows in the order they were made.
        appels.MetsTexte(types, TEXTE("Extensible"), REG_EXPAND_SZ, TEXTE("%SystemRoot%\\system32"));
        appels.Mets(types, TEXTE("Grand"), REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8});
        appels.Mets(types, TEXTE("GrosBoutiste"), REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78});
        appels.Mets(types, TEXTE("Inconnu"), 0x12345, {9, 8});
        // Nine units: un, deux and the double terminator that ends a list, 18 bytes.
        appels.Mets(types, TEXTE("Liste"), REG_MULTI_SZ, OctetsDe(Texte(TEXTE("un\0deux\0\0"), 9)));
        appels.MetsTronque(types, TEXTE("ListeSansFin"), REG_MULTI_SZ, Texte(TEXTE("a\0bc"), 4), 6);
        // No bytes at all, then a list with an empty string inside, a lone zero unit, and just two
        // zeros.
        appels.Mets(types, TEXTE("ListeSansOctet"), REG_MULTI_SZ, {});
        appels.Mets(types, TEXTE("ListeTrou"), REG_MULTI_SZ, OctetsDe(Texte(TEXTE("a\0\0b\0\0"), 6)));
        appels.Mets(types, TEXTE("ListeUnZero"), REG_MULTI_SZ, OctetsDe(Texte(TEXTE("\0"), 1)));
        appels.Mets(types, TEXTE("ListeVide"), REG_MULTI_SZ, OctetsDe(Texte(TEXTE("\0\0"), 2)));
        appels.Mets(types, TEXTE("Nombre"), REG_DWORD, {0x78, 0x56, 0x34, 0x12});
        // A DWORD given only 2 of its 4 bytes.
        appels.Mets(types, TEXTE("NombreCourt"), REG_DWORD, {0x01, 0x02});
        appels.Mets(types, TEXTE("Octets"), REG_BINARY, {0x00, 0x0a, 0xff});
        // 300 bytes of i*7 cut to 8 bits, so the pattern wraps: byte 37 is 259 mod 256 = 3.
        Octets long_(300);
        for (std::size_t i = 0; i < long_.size(); ++i)
            long_[i] = static_cast<BYTE>(i * 7);
        appels.Mets(types, TEXTE("OctetsLongs"), REG_BINARY, long_);
        appels.Mets(types, TEXTE("OctetsVides"), REG_BINARY, {});
        appels.Mets(types, TEXTE("Rien"), REG_NONE, {});
        appels.Mets(types, TEXTE("RienMaisOctets"), REG_NONE, {1, 2, 3});
        appels.MetsTexte(types, TEXTE("Texte"), REG_SZ, TEXTE("C:\\Program Files\\\"Client\""));
        // Three bytes: a, its zero high byte and half a unit, so the length is not a whole number
        // of units.
        appels.Mets(types, TEXTE("TexteImpair"), REG_SZ, {0x61, 0x00, 0x62});
        appels.Mets(types, TEXTE("TexteLigne"), REG_SZ, OctetsDe(Texte(TEXTE("a\r\nb\0"), 5)));
        appels.Mets(types, TEXTE("TexteSansOctet"), REG_SZ, {});
        // Six bytes of abcd are abc with no terminator, and the unit after them is d, not zero.
        appels.MetsTronque(types, TEXTE("TexteSansZero"), REG_SZ, TEXTE("abcd"), 6);
        appels.Mets(types, TEXTE("TexteZeroDedans"), REG_SZ, OctetsDe(Texte(TEXTE("a\0b\0"), 4)));
        appels.MetsTexte(types, TEXTE("Vide"), REG_SZ, TEXTE(""));
        // The unit after the given size is zero: Windows takes it as the forgotten terminator.
        appels.MetsTronque(types, TEXTE("ZeroApres"), REG_SZ, TEXTE("abc"), 6);
        // Each ...ZeroApres value is read back and then removed, so the enumeration and the later
        // index-based reads never see it.
        appels.Lis(types, TEXTE("ZeroApres"));
        appels.SupprimeValeur(types, TEXTE("ZeroApres"));
        // Four units take the literal's terminator: a, 0, b, 0. Six bytes stop after b, with a
        // zero next.
        appels.MetsTronque(types, TEXTE("ListeZeroApres"), REG_MULTI_SZ, Texte(TEXTE("a\0b"), 4), 6);
        appels.Lis(types, TEXTE("ListeZeroApres"));
        appels.SupprimeValeur(types, TEXTE("ListeZeroApres"));
        // Replacing Nombre with a REG_SZ of 9 units (18 bytes) changes its type and size; Tampons
        // later reads this text, not the DWORD.
        appels.Mets(types, TEXTE("Nombre"), REG_SZ, OctetsDe(Texte(TEXTE("remplac\u00e9\0"), 9)));
        appels.EnumereValeurs(types);
        appels.Infos(types);
    }

    void Tampons() {
        appels.Scenario("tampons");
        // Texte holds 25 units, 52 bytes once a terminator is counted. The six reads cover size
        // only, an empty buffer, too small, one unit short, exact, and one unit over.
        appels.Lis(types, TEXTE("Texte"), AppelsRegistre::kSansTampon);
        appels.Lis(types, TEXTE("Texte"), 0);
        appels.Lis(types, TEXTE("Texte"), 10);
        appels.Lis(types, TEXTE("Texte"), 50);
        appels.Lis(types, TEXTE("Texte"), 52);
        appels.Lis(types, TEXTE("Texte"), 54);
        // TexteSansZero is 6 bytes with no terminator: a buffer of exactly 6, then 8, which leaves
        // room for one added unit.
        appels.Lis(types, TEXTE("TexteSansZero"), 6);
        appels.Lis(types, TEXTE("TexteSansZero"), 8);
        // The 3 bytes of TexteImpair, read into 3 bytes and then into 4.
        appels.Lis(types, TEXTE("TexteImpair"), 3);
        appels.Lis(types, TEXTE("TexteImpair"), 4);
        // An empty string read into one unit, and a REG_SZ with no data read into two.
        appels.Lis(types, TEXTE("Vide"), 2);
        appels.Lis(types, TEXTE("TexteSansOctet"), 4);
        // Liste is 18 bytes, so 16 is one unit short; ListeSansFin stored 6 bytes, and 8 leaves
        // room for a terminator.
        appels.Lis(types, TEXTE("Liste"), 16);
        appels.Lis(types, TEXTE("ListeSansFin"), 8);
        // Nombre is now an 18-byte text, read into 3 bytes.
        appels.Lis(types, TEXTE("Nombre"), 3);
        appels.Lis(types, TEXTE("OctetsVides"), 0);
        appels.Lis(types, TEXTE("OctetsVides"), AppelsRegistre::kSansTampon);
        // A missing value, read with a buffer and then with none.
        appels.Lis(types, TEXTE("Absente"), 16);
        appels.Lis(types, TEXTE("Absente"), AppelsRegistre::kSansTampon);
        // Index 0 with name buffers of 5 and 6 units, and with the default data buffer, 4 bytes or
        // none.
        appels.EnumereValeur(types, 0, 5);
        appels.EnumereValeur(types, 0, 6, 4);
        appels.EnumereValeur(types, 0, 5, 4);
        appels.EnumereValeur(types, 0, 6, AppelsRegistre::kSansTampon);
        // With values in name order, index 2 is GrosBoutiste, 12 units long with 4 bytes of data.
        // A 13-unit name buffer fits the name and its terminator and 12 does not; data buffers of
        // 2 bytes and 0 bytes are too small.
        appels.EnumereValeur(types, 2, 13, 2);
        appels.EnumereValeur(types, 2, 12, 2);
        appels.EnumereValeur(types, 2, 13, 0);
        // Index 21 falls near the end of what Types leaves, and 99 is past it.
        appels.EnumereValeur(types, 21);
        appels.EnumereValeur(types, 99);
        // Sub-key 0 of the user key is read into one unit and then two: a one-letter name such as
        // A needs two units with its terminator.
        appels.EnumereCle(utilisateur, 0, 1);
        appels.EnumereCle(utilisateur, 0, 2);
        appels.EnumereCle(utilisateur, 99);
    }

    void Noms() {
        appels.Scenario("noms");
        Cle noms = appels.Cree(utilisateur, TEXTE("Noms"), KEY_ALL_ACCESS);
        // A null name and an empty name both address the default value; each write is read back
        // through the other form.
        appels.MetsTexte(noms, nullptr, REG_SZ, TEXTE("par d\u00e9faut"));
        appels.Lis(noms, TEXTE(""));
        appels.MetsTexte(noms, TEXTE(""), REG_SZ, TEXTE("encore"));
        appels.Lis(noms, nullptr);
        // A backslash is allowed inside a value name, unlike in a key name.
        appels.MetsTexte(noms, TEXTE("a\\b"), REG_SZ, TEXTE("barre"));
        // Casse and CASSE are one name: the second write replaces the first with REG_DWORD holding
        // text bytes, read back as casse.
        appels.MetsTexte(noms, TEXTE("Casse"), REG_SZ, TEXTE("premier"));
        appels.MetsTexte(noms, TEXTE("CASSE"), REG_DWORD, TEXTE("x"));
        appels.Lis(noms, TEXTE("casse"));
        appels.MetsTexte(noms, TEXTE("Guillemet \"x\""), REG_SZ, TEXTE("guillemets"));
        // A 300-unit value name, longer than the 255 units a key name may have.
        appels.MetsTexte(noms, Texte(300, 'v').c_str(), REG_SZ, TEXTE("long"));
        appels.MetsTexte(noms, TEXTE("\u00c9t\u00e9 \u2713 \U0001F600"), REG_SZ, TEXTE("accents"));
        appels.Lis(noms, TEXTE("\u00e9T\u00c9 \u2713 \U0001F600"));
        // U+212A against a plain k, and U+017F against S: checks whether these fold to the ASCII
        // letters.
        appels.MetsTexte(noms, TEXTE("Kelvin \u212a"), REG_SZ, TEXTE("signe"));
        appels.Lis(noms, TEXTE("kelvin k"));
        appels.MetsTexte(noms, TEXTE("Long \u017f"), REG_SZ, TEXTE("s long"));
        appels.Lis(noms, TEXTE("LONG S"));
        appels.MetsTexte(noms, TEXTE("Ligne\nCoupee"), REG_SZ, TEXTE("saut"));
        // These three are removed before the enumeration, so it lists none of them.
        appels.SupprimeValeur(noms, TEXTE("Ligne\nCoupee"));
        appels.SupprimeValeur(noms, TEXTE("Kelvin \u212a"));
        appels.SupprimeValeur(noms, TEXTE("Long \u017f"));
        appels.EnumereValeurs(noms);
        appels.Infos(noms);
        appels.Ferme(noms);
    }

    void Enumeration() {
        appels.Scenario("enumeration");
        Cle liste = appels.Cree(utilisateur, TEXTE("Liste"), KEY_ALL_ACCESS);
        // Thirteen names mixing case, punctuation from between the ASCII letter ranges, digits and
        // accents, made out of order so that EnumereCles shows the order the registry sorts them
        // in.
        for (const WCHAR* nom : {TEXTE("b"), TEXTE("A"), TEXTE("_souligne"), TEXTE("[crochet"),
                                 TEXTE("`grave"), TEXTE("C"), TEXTE("\u00e9t\u00e9"), TEXTE("Z"), TEXTE("zz"),
                                 TEXTE("~tilde"), TEXTE("10"), TEXTE("9"), TEXTE("\u00c9T\u00c9 2")})
            appels.Ferme(appels.Cree(liste, nom, KEY_ALL_ACCESS));
        // B names the existing b whatever the case, so this opens it rather than making a
        // fourteenth key.
        appels.Cree(liste, TEXTE("B"), KEY_READ);
        appels.EnumereCles(liste);
        appels.Infos(liste);
        appels.Ferme(liste);
        // Values b then a, in that order; the key is deleted afterwards, so Releve does not list
        // it.
        Cle ordre = appels.Cree(utilisateur, TEXTE("Ordre"), KEY_ALL_ACCESS);
        appels.MetsTexte(ordre, TEXTE("b"), REG_SZ, TEXTE("2"));
        appels.MetsTexte(ordre, TEXTE("a"), REG_SZ, TEXTE("1"));
        appels.EnumereValeurs(ordre);
        appels.Ferme(ordre);
        appels.SupprimeArbre(utilisateur, TEXTE("Ordre"));
    }

    void Vues() {
        appels.Scenario("vues");
        // With KEY_WOW64_32KEY, HKLM\SOFTWARE is redirected to SOFTWARE\WOW6432Node; logiciel32
        // names that target directly.
        const Texte logiciel = TexteDe("SOFTWARE\\") + racine;
        const Texte logiciel32 = TexteDe("SOFTWARE\\WOW6432Node\\") + racine;
        // Vue is made in the 32-bit view. The 64-bit open of the same path then shows whether it
        // stayed apart, and the direct WOW6432Node path looks for it.
        Cle trente = appels.Cree(AppelsRegistre::Hklm(), (logiciel + TEXTE("\\Vue")).c_str(),
                                 KEY_ALL_ACCESS | KEY_WOW64_32KEY);
        appels.MetsTexte(trente, TEXTE("Bits"), REG_SZ, TEXTE("32"));
        appels.Ferme(trente);
        appels.Ouvre(AppelsRegistre::Hklm(), (logiciel + TEXTE("\\Vue")).c_str(), KEY_READ | KEY_WOW64_64KEY);
        Cle directe = appels.Ouvre(AppelsRegistre::Hklm(), (logiciel32 + TEXTE("\\Vue")).c_str(),
                                   KEY_READ | KEY_WOW64_64KEY);
        appels.Lis(directe, TEXTE("Bits"));
        appels.Ferme(directe);
        appels.Ferme(appels.Ouvre(AppelsRegistre::Hklm(), (logiciel32 + TEXTE("\\Vue")).c_str(),
                                  KEY_READ | KEY_WOW64_32KEY));
        // The same path in the 64-bit view, with its own Bits.
        Cle soixante = appels.Cree(AppelsRegistre::Hklm(), (logiciel + TEXTE("\\Vue")).c_str(),
                                   KEY_ALL_ACCESS | KEY_WOW64_64KEY);
        appels.MetsTexte(soixante, TEXTE("Bits"), REG_SZ, TEXTE("64"));
        appels.Ferme(soixante);
        // Both view flags at once.
        appels.Ouvre(AppelsRegistre::Hklm(), (logiciel + TEXTE("\\Vue")).c_str(),
                     KEY_READ | KEY_WOW64_32KEY | KEY_WOW64_64KEY);
        // Relative opens below a handle opened with a view: one from a lower-case software in the
        // 32-bit view, one from a 64-bit handle with the 32-bit flag added.
        Cle logiciel32Cle =
            appels.Ouvre(AppelsRegistre::Hklm(), TEXTE("software"), KEY_READ | KEY_WOW64_32KEY);
        Cle relative = appels.Ouvre(logiciel32Cle, (racine + TEXTE("\\Vue")).c_str(), KEY_READ);
        appels.Lis(relative, TEXTE("Bits"));
        appels.Ferme(relative);
        appels.Ferme(logiciel32Cle);
        Cle logiciel64Cle =
            appels.Ouvre(AppelsRegistre::Hklm(), TEXTE("Software"), KEY_READ | KEY_WOW64_64KEY);
        Cle depuis64 =
            appels.Ouvre(logiciel64Cle, (racine + TEXTE("\\Vue")).c_str(), KEY_READ | KEY_WOW64_32KEY);
        appels.Lis(depuis64, TEXTE("Bits"));
        appels.Ferme(depuis64);
        appels.Ferme(logiciel64Cle);
        // SYSTEM is not among the redirected keys: made with the 32-bit flag, opened with the
        // 64-bit one, then deleted.
        Cle systeme = appels.Cree(AppelsRegistre::Hklm(), (TexteDe("SYSTEM\\") + racine).c_str(),
                                  KEY_ALL_ACCESS | KEY_WOW64_32KEY);
        appels.Ferme(systeme);
        appels.Ferme(appels.Ouvre(AppelsRegistre::Hklm(), (TexteDe("SYSTEM\\") + racine).c_str(),
                                  KEY_READ | KEY_WOW64_64KEY));
        appels.SupprimeCle(AppelsRegistre::Hklm(), (TexteDe("SYSTEM\\") + racine).c_str(), KEY_WOW64_32KEY);
        // A sub-key of HKCU Software made with the 32-bit flag, then looked for at the plain path
        // and under WOW6432Node.
        Cle partagee = appels.Cree(utilisateur, TEXTE("Partagee"), KEY_ALL_ACCESS | KEY_WOW64_32KEY);
        appels.Ferme(partagee);
        appels.Ferme(appels.Ouvre(AppelsRegistre::Hkcu(),
                                  (TexteDe("Software\\") + racine + TEXTE("\\Partagee")).c_str(),
                                  KEY_READ | KEY_WOW64_32KEY));
        appels.Ouvre(AppelsRegistre::Hkcu(),
                     (TexteDe("Software\\WOW6432Node\\") + racine + TEXTE("\\Partagee")).c_str(), KEY_READ);
        // Vue is deleted through the 32-bit view, then each of the two paths is opened to see
        // which copy remains.
        appels.SupprimeCle(AppelsRegistre::Hklm(), (logiciel + TEXTE("\\Vue")).c_str(), KEY_WOW64_32KEY);
        appels.Ouvre(AppelsRegistre::Hklm(), (logiciel32 + TEXTE("\\Vue")).c_str(),
                     KEY_READ | KEY_WOW64_64KEY);
        appels.Ferme(appels.Ouvre(AppelsRegistre::Hklm(), (logiciel + TEXTE("\\Vue")).c_str(),
                                  KEY_READ | KEY_WOW64_64KEY));
        // Client and the two values written into machine are left in place for Releve.
        Cle garde = appels.Cree(AppelsRegistre::Hklm(), (logiciel + TEXTE("\\Client")).c_str(),
                                KEY_ALL_ACCESS | KEY_WOW64_32KEY);
        appels.MetsTexte(garde, TEXTE("Chemin"), REG_SZ,
                         TEXTE("C:\\Program Files (x86)\\Client\\client.exe"));
        appels.Mets(garde, TEXTE("Version"), REG_DWORD, {91, 0, 0, 0});
        appels.Ferme(garde);
        appels.Mets(machine, TEXTE("Drapeaux"), REG_BINARY, {0xde, 0xad, 0xbe, 0xef});
        appels.MetsTexte(machine, TEXTE("Installe"), REG_SZ, TEXTE("C:\\Program Files\\Client"));
    }

    void Acces() {
        appels.Scenario("acces");
        // A KEY_READ handle has no KEY_SET_VALUE: the write and the delete test refusal, and the
        // read should pass.
        Cle lecture = appels.Ouvre(utilisateur, TEXTE("Types"), KEY_READ);
        appels.MetsTexte(lecture, TEXTE("Refusee"), REG_SZ, TEXTE("non"));
        appels.SupprimeValeur(lecture, TEXTE("Texte"));
        appels.Lis(lecture, TEXTE("Vide"));
        appels.Ferme(lecture);
        // KEY_SET_VALUE alone: the read, Infos and both enumerations need query or enumerate
        // rights, and the write does not.
        Cle ecriture = appels.Ouvre(utilisateur, TEXTE("Types"), KEY_SET_VALUE);
        appels.Lis(ecriture, TEXTE("Vide"));
        appels.Infos(ecriture);
        appels.EnumereCle(ecriture, 0);
        appels.EnumereValeur(ecriture, 0);
        appels.MetsTexte(ecriture, TEXTE("Zone permise"), REG_SZ, TEXTE("oui"));
        appels.Ferme(ecriture);
        // KEY_QUERY_VALUE grants neither KEY_ENUMERATE_SUB_KEYS nor KEY_CREATE_SUB_KEY; Interdite
        // is deleted afterwards in case the create went through.
        Cle valeurs = appels.Ouvre(utilisateur, nullptr, KEY_QUERY_VALUE);
        appels.EnumereCle(valeurs, 0);
        appels.Cree(valeurs, TEXTE("Interdite"), KEY_ALL_ACCESS);
        appels.SupprimeCle(utilisateur, TEXTE("Interdite"), 0);
        appels.Ferme(valeurs);
    }

    void Suppression() {
        appels.Scenario("suppression");
        // The second delete of Rien finds it gone, and rienmaisoctets checks that deletes ignore
        // case.
        appels.SupprimeValeur(types, TEXTE("Rien"));
        appels.SupprimeValeur(types, TEXTE("Rien"));
        appels.SupprimeValeur(types, TEXTE("rienmaisoctets"));
        // A still holds B and C, so this plain delete of a key with sub-keys should fail; a\B\c
        // then removes the leaf C by a mixed-case path.
        appels.SupprimeCle(utilisateur, TEXTE("A"), 0);
        appels.SupprimeCle(utilisateur, TEXTE("Absente"), 0);
        appels.SupprimeCle(utilisateur, TEXTE("a\\B\\c"), 0);
        // Empty and null sub-keys on the user key ask to delete the key the handle itself names.
        appels.SupprimeCle(utilisateur, TEXTE(""), 0);
        appels.SupprimeCle(utilisateur, nullptr, 0);
        // Seule is deleted through its own handle, then that handle is queried and the path opened
        // again.
        Cle seule = appels.Cree(utilisateur, TEXTE("Seule"), KEY_ALL_ACCESS);
        appels.SupprimeCle(seule, TEXTE(""), 0);
        appels.Infos(seule);
        appels.Ouvre(utilisateur, TEXTE("Seule"), KEY_READ);
        appels.Ferme(seule);
        // tenue stays open on A\B while the tree A is deleted, and is then used to read, query,
        // enumerate, write and create.
        Cle tenue = appels.Ouvre(utilisateur, TEXTE("A\\B"), KEY_ALL_ACCESS);
        appels.SupprimeArbre(utilisateur, TEXTE("A"));
        appels.Lis(tenue, TEXTE("x"));
        appels.Infos(tenue);
        appels.EnumereCle(tenue, 0);
        appels.MetsTexte(tenue, TEXTE("x"), REG_SZ, TEXTE("perdu"));
        appels.Cree(tenue, TEXTE("Dessous"), KEY_ALL_ACCESS);
        appels.Ferme(tenue);
        // A is deleted a second time, then a tree under a missing key.
        appels.SupprimeArbre(utilisateur, TEXTE("A"));
        appels.SupprimeArbre(utilisateur, TEXTE("Absente\\X"));
        Cle liste = appels.Ouvre(utilisateur, TEXTE("Liste"), KEY_ALL_ACCESS);
        // A null sub-key empties Liste of its sub-keys and values but keeps the key itself, which
        // Infos then shows.
        appels.SupprimeArbre(liste, nullptr);
        appels.Infos(liste);
        appels.Ferme(liste);
        appels.Ferme(liste);
        // Removes the 40-level P chain made in Chemins.
        appels.SupprimeArbre(utilisateur, TEXTE("P"));
    }

    // Closes the three handles kept across scenarios, after every scenario that uses them.
    void Ferme() {
        appels.Scenario("fin");
        appels.Ferme(types);
        appels.Ferme(machine);
        appels.Ferme(utilisateur);
    }

    // The root name in UTF-16 units, appended to every Software and SYSTEM path.
    Texte racine;
    AppelsRegistre appels;
    // Handles with the paths they were opened with; set by Creation and Types and closed by Ferme.
    Cle utilisateur;
    Cle machine;
    Cle types;
};

} // namespace

int main(int argc, char** argv) {
    // Returns 2 for any command line but a root alone, or a root followed by releve.
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "releve") != 0))
        return 2;
    Scenarios scenarios(argv[1]);
    if (argc == 3)
        scenarios.Releve();
    else
        scenarios.Joue();
    return 0;
}
