/*
 * Makes registry calls for the scenarios, each wrapper writing one transcript line: scenario, the
 * call with its inputs, the result code, and the outputs only a success or ERROR_MORE_DATA gives.
 * Keys travel as Cle, a handle with the printable path it was reached by, so later lines name keys
 * by path and not by handle value. Read calls get a buffer filled with 0xCC and kGarde extra bytes
 * past the size told to the call, so a write beyond that size shows in the line. Releve instead
 * walks a whole key tree and writes its values and sub-keys, for comparing final contents.
 */
#include "AppelsRegistre.h"

#include <algorithm>

namespace {

using Transcription::Cite;
using Transcription::Hexa;
using Transcription::OctetsDe;

// Value names hold up to 16383 units, and their zero.
constexpr DWORD kNomValeurMax = 16384;

std::string Nombre(unsigned long nombre) {
    return std::to_string(nombre);
}

// A value read by its index, with room for any name and data of the scenarios.
struct ValeurNumero {
    LONG resultat;
    Texte nom;
    DWORD type;
    Octets donnees;

    std::string Ligne() const {
        return "nom=" + Cite(nom) + " type=" + Nombre(type) + " donnees=" + Hexa(donnees);
    }
};

ValeurNumero LisValeurNumero(HKEY cle, DWORD index) {
    // The name buffer holds kNomValeurMax units and the data buffer 65536 bytes; both sizes go in
    // and come back as what was read.
    ValeurNumero valeur{ERROR_SUCCESS, Texte(kNomValeurMax, 0), 0, Octets(65536)};
    DWORD tailleNom = kNomValeurMax;
    auto taille = static_cast<DWORD>(valeur.donnees.size());
    valeur.resultat = RegEnumValueW(cle, index, valeur.nom.data(), &tailleNom, nullptr, &valeur.type,
                                    valeur.donnees.data(), &taille);
    // On success the name size returns without its terminator and the data size in bytes, so both
    // resizes cut to what was read; on any failure both are emptied, so Ligne never shows buffer
    // contents.
    valeur.nom.resize(valeur.resultat == ERROR_SUCCESS ? tailleNom : 0);
    valeur.donnees.resize(valeur.resultat == ERROR_SUCCESS ? taille : 0);
    return valeur;
}

// Two marked bytes past the size given to a call show whether it wrote beyond.
constexpr DWORD kGarde = 2;

// The bytes a call wrote, and the first bytes after them that it should have left alone.
std::string Donnees(const Octets& tampon, DWORD taille, DWORD type) {
    // Clipping to the buffer keeps both reads inside it even when the reported size is larger or
    // there is no buffer: asking 8 gives a buffer of 10, and a taille of 6 shows 6 bytes then 2
    // after.
    const DWORD ecrits = std::min<DWORD>(taille, static_cast<DWORD>(tampon.size()));
    const DWORD apres = std::min<DWORD>(kGarde, static_cast<DWORD>(tampon.size()) - ecrits);
    return " type=" + Nombre(type) + " taille=" + Nombre(taille) + " donnees=" + Hexa(tampon.data(), ecrits) +
           " apres=" + Hexa(tampon.data() + ecrits, apres);
}

// A buffer filled with a mark, so that what a call wrote shows.
Octets Tampon(DWORD taille) {
    // kSansTampon asks for no buffer at all, an empty vector passed as null; any other size gets
    // kGarde marked bytes after it.
    return Octets(taille == AppelsRegistre::kSansTampon ? 0 : taille + kGarde, 0xCC);
}

DWORD TailleDonnee(const Octets& tampon) {
    // The size told to the call leaves out the guard bytes; with no buffer it is 0.
    return tampon.empty() ? 0 : static_cast<DWORD>(tampon.size()) - kGarde;
}

std::string Taille(DWORD taille) {
    return taille == AppelsRegistre::kSansTampon ? std::string("null") : Nombre(taille);
}

} // namespace

Cle AppelsRegistre::Hkcu() {
    return Cle{HKEY_CURRENT_USER, "HKCU"};
}

Cle AppelsRegistre::Hklm() {
    return Cle{HKEY_LOCAL_MACHINE, "HKLM"};
}

void AppelsRegistre::Ecris(const std::string& appel, LONG resultat, const std::string& sorties) const {
    // The result is cast to long so it prints as signed decimal; sorties, when present, already
    // starts with a space.
    Transcription::Ecris(scenario + " | " + appel + " = " + std::to_string(static_cast<long>(resultat)) +
                         sorties);
}

Cle AppelsRegistre::Resultat(const Cle& base, const WCHAR* sousCle, HKEY poignee, LONG resultat) const {
    // A failed open or create gives a default Cle, whatever the handle variable holds.
    if (resultat != ERROR_SUCCESS)
        return Cle{};
    // The path grows by a backslash and the quoted sub-key for each open or create, so nested keys
    // read as a chain from HKCU or HKLM.
    return Cle{poignee, base.nom + "\\" + Cite(sousCle)};
}

Cle AppelsRegistre::Cree(const Cle& base, const WCHAR* sousCle, REGSAM acces) {
    HKEY poignee = nullptr;
    DWORD disposition = 0;
    // No class and non-volatile storage; disposition is written only on success.
    const LONG resultat = RegCreateKeyExW(base.poignee, sousCle, 0, nullptr, REG_OPTION_NON_VOLATILE, acces,
                                          nullptr, &poignee, &disposition);
    Ecris("RegCreateKeyExW(" + base.nom + ", " + Cite(sousCle) + ", " + Hexa(acces) + ")", resultat,
          resultat == ERROR_SUCCESS ? " disposition=" + Nombre(disposition) : std::string());
    return Resultat(base, sousCle, poignee, resultat);
}

Cle AppelsRegistre::Ouvre(const Cle& base, const WCHAR* sousCle, REGSAM acces) {
    HKEY poignee = nullptr;
    const LONG resultat = RegOpenKeyExW(base.poignee, sousCle, 0, acces, &poignee);
    Ecris("RegOpenKeyExW(" + base.nom + ", " + Cite(sousCle) + ", " + Hexa(acces) + ")", resultat);
    return Resultat(base, sousCle, poignee, resultat);
}

void AppelsRegistre::Ferme(const Cle& cle) {
    Ecris("RegCloseKey(" + cle.nom + ")", RegCloseKey(cle.poignee));
}

void AppelsRegistre::Mets(const Cle& cle, const WCHAR* nom, DWORD type, const Octets& octets) {
    // An empty byte list is passed as a null pointer with size 0.
    const LONG resultat = RegSetValueExW(cle.poignee, nom, 0, type, octets.empty() ? nullptr : octets.data(),
                                         static_cast<DWORD>(octets.size()));
    Ecris("RegSetValueExW(" + cle.nom + ", " + Cite(nom) + ", " + Nombre(type) + ", " + Hexa(octets) + ")",
          resultat);
}

void AppelsRegistre::MetsTronque(const Cle& cle, const WCHAR* nom, DWORD type, const Texte& unites,
                                 DWORD taille) {
    // taille may be shorter than the text, so the call sees only its first taille bytes while the
    // line shows every unit and the size.
    const LONG resultat =
        RegSetValueExW(cle.poignee, nom, 0, type, reinterpret_cast<const BYTE*>(unites.data()), taille);
    Ecris("RegSetValueExW(" + cle.nom + ", " + Cite(nom) + ", " + Nombre(type) + ", " +
              Hexa(OctetsDe(unites)) + ", " + Nombre(taille) + ")",
          resultat);
}

void AppelsRegistre::MetsTexte(const Cle& cle, const WCHAR* nom, DWORD type, const Texte& texte) {
    // One zero unit is added so the size given covers the terminator: "abc" gives 8 bytes.
    Mets(cle, nom, type, OctetsDe(texte + Texte(1, 0)));
}

void AppelsRegistre::Lis(const Cle& cle, const WCHAR* nom, DWORD taille) {
    Octets tampon = Tampon(taille);
    // type starts marked, so a successful call that does not set it shows 52428.
    DWORD type = 0xCCCC;
    DWORD donnees = TailleDonnee(tampon);
    const LONG resultat = RegQueryValueExW(cle.poignee, nom, nullptr, &type,
                                           taille == kSansTampon ? nullptr : tampon.data(), &donnees);
    std::string sorties;
    if (resultat == ERROR_SUCCESS)
        sorties = Donnees(tampon, donnees, type);
    else if (resultat == ERROR_MORE_DATA)
        sorties = " type=" + Nombre(type) + " taille=" + Nombre(donnees);
    Ecris("RegQueryValueExW(" + cle.nom + ", " + Cite(nom) + ", " + Taille(taille) + ")", resultat, sorties);
}

void AppelsRegistre::Infos(const Cle& cle) {
    DWORD sousCles = 0, nomSousCle = 0, classe = 0, valeurs = 0, nomValeur = 0, donnees = 0;
    // The counts asked for are sub-keys, longest sub-key name, longest class, values, longest
    // value name and largest data; class text, security size and time are not.
    const LONG resultat = RegQueryInfoKeyW(cle.poignee, nullptr, nullptr, nullptr, &sousCles, &nomSousCle,
                                           &classe, &valeurs, &nomValeur, &donnees, nullptr, nullptr);
    Ecris("RegQueryInfoKeyW(" + cle.nom + ")", resultat,
          resultat != ERROR_SUCCESS ? std::string()
                                    : " souscles=" + Nombre(sousCles) + " nomsouscle=" + Nombre(nomSousCle) +
                                          " classe=" + Nombre(classe) + " valeurs=" + Nombre(valeurs) +
                                          " nomvaleur=" + Nombre(nomValeur) + " donnees=" + Nombre(donnees));
}

void AppelsRegistre::EnumereCle(const Cle& cle, DWORD index, DWORD caracteres) {
    // The buffer has one unit more than told to the call and is prefilled with a mark, so a
    // terminator written just past caracteres stays inside it.
    Texte nom(caracteres + 1, 0x2A);
    DWORD taille = caracteres;
    const LONG resultat =
        RegEnumKeyExW(cle.poignee, index, nom.data(), &taille, nullptr, nullptr, nullptr, nullptr);
    // taille is written whatever the result, since a failed call may still have changed it.
    std::string sorties = " taille=" + Nombre(taille);
    if (resultat == ERROR_SUCCESS)
        sorties += " nom=" + Cite(nom.c_str());
    Ecris("RegEnumKeyExW(" + cle.nom + ", " + Nombre(index) + ", " + Nombre(caracteres) + ")", resultat,
          sorties);
}

void AppelsRegistre::EnumereCles(const Cle& cle) {
    // Indexes climb from 0 until the first failure, whose line is written too; a name that does
    // not fit in 300 units also ends the walk.
    for (DWORD index = 0;; ++index) {
        Texte nom(300, 0);
        DWORD taille = 300;
        const LONG resultat =
            RegEnumKeyExW(cle.poignee, index, nom.data(), &taille, nullptr, nullptr, nullptr, nullptr);
        Ecris("RegEnumKeyExW(" + cle.nom + ", " + Nombre(index) + ")", resultat,
              resultat == ERROR_SUCCESS ? " nom=" + Cite(nom.c_str()) : std::string());
        if (resultat != ERROR_SUCCESS)
            return;
    }
}

void AppelsRegistre::EnumereValeur(const Cle& cle, DWORD index, DWORD caracteres, DWORD taille) {
    // As in EnumereCle, one spare unit for the name; the data takes the guarded buffer Lis uses.
    Texte nom(caracteres + 1, 0x2A);
    DWORD tailleNom = caracteres;
    Octets tampon = Tampon(taille);
    DWORD type = 0xCCCC;
    DWORD donnees = TailleDonnee(tampon);
    const LONG resultat = RegEnumValueW(cle.poignee, index, nom.data(), &tailleNom, nullptr, &type,
                                        taille == kSansTampon ? nullptr : tampon.data(), &donnees);
    std::string sorties = " taillenom=" + Nombre(tailleNom);
    if (resultat == ERROR_SUCCESS)
        sorties += " nom=" + Cite(nom.c_str()) + Donnees(tampon, donnees, type);
    else if (resultat == ERROR_MORE_DATA)
        sorties += " type=" + Nombre(type) + " taille=" + Nombre(donnees);
    Ecris("RegEnumValueW(" + cle.nom + ", " + Nombre(index) + ", " + Nombre(caracteres) + ", " +
              Taille(taille) + ")",
          resultat, sorties);
}

void AppelsRegistre::EnumereValeurs(const Cle& cle) {
    for (DWORD index = 0;; ++index) {
        // LisValeurNumero's large buffers read each value of the scenarios whole, then the walk
        // stops at the first failure.
        const ValeurNumero valeur = LisValeurNumero(cle.poignee, index);
        Ecris("RegEnumValueW(" + cle.nom + ", " + Nombre(index) + ")", valeur.resultat,
              valeur.resultat == ERROR_SUCCESS ? " " + valeur.Ligne() : std::string());
        if (valeur.resultat != ERROR_SUCCESS)
            return;
    }
}

void AppelsRegistre::SupprimeValeur(const Cle& cle, const WCHAR* nom) {
    Ecris("RegDeleteValueW(" + cle.nom + ", " + Cite(nom) + ")", RegDeleteValueW(cle.poignee, nom));
}

void AppelsRegistre::SupprimeArbre(const Cle& cle, const WCHAR* sousCle) {
    Ecris("RegDeleteTreeW(" + cle.nom + ", " + Cite(sousCle) + ")", RegDeleteTreeW(cle.poignee, sousCle));
}

void AppelsRegistre::SupprimeCle(const Cle& cle, const WCHAR* sousCle, REGSAM acces) {
    Ecris("RegDeleteKeyExW(" + cle.nom + ", " + Cite(sousCle) + ", " + Hexa(acces) + ")",
          RegDeleteKeyExW(cle.poignee, sousCle, acces, 0));
}

void AppelsRegistre::Releve(const Cle& cle) {
    HKEY poignee = nullptr;
    // Reopening the key itself with KEY_READ gives a handle that can enumerate whatever rights
    // cle.poignee was opened with; a key that cannot be opened is written as absent.
    if (RegOpenKeyExW(cle.poignee, nullptr, 0, KEY_READ, &poignee) != ERROR_SUCCESS) {
        Transcription::Ecris("[" + cle.nom + "] absente");
        return;
    }
    Transcription::Ecris("[" + cle.nom + "]");
    // All values are written before any sub-key, each in enumeration order, then each sub-key is
    // walked in turn, depth first.
    for (DWORD index = 0;; ++index) {
        const ValeurNumero valeur = LisValeurNumero(poignee, index);
        if (valeur.resultat != ERROR_SUCCESS)
            break;
        Transcription::Ecris(valeur.Ligne());
    }
    for (DWORD index = 0;; ++index) {
        Texte nom(300, 0);
        DWORD taille = 300;
        if (RegEnumKeyExW(poignee, index, nom.data(), &taille, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY sousCle = nullptr;
        RegOpenKeyExW(poignee, nom.c_str(), 0, KEY_READ, &sousCle);
        Releve(Cle{sousCle, cle.nom + "\\" + Cite(nom.c_str())});
        RegCloseKey(sousCle);
    }
    RegCloseKey(poignee);
}
