/*
 * Walks a registry subtree depth first with the Win32 API, opening each key for reading in the
 * chosen view. A key lists all its value names and types before calling the function on them, then
 * lists all its sub-key names before descending into each, so a parent stays open while its
 * subtree is walked. A Suite value carries the stop decision back up the recursion.
 */
#include "FuncSurTousLesRegistresRecursif.h"

#include "Utf16.h"

#include <vector>

namespace {

// Shared unchanged by every level of the walk: the callback, its context, the failure policy and
// the registry view.
struct Parcours {
    FonctionSurRegistre fonction;
    void* contexte;
    bool continuer;
    REGSAM vue;
};

enum class Suite { Continue, Arrete };

// Names go to the function unit for unit.
UniChaine Nom(const std::u16string& nom) {
    return UniChaine(Utf16::DepuisUnites(nom.data(), static_cast<int>(nom.size())));
}

// The names of a key's values or sub-keys, read by index up to the end.
template <typename Lecture> bool LisNoms(DWORD longueurMax, Lecture lis, std::vector<std::u16string>& noms) {
    // The longest name the key reported, plus one unit for the terminating NUL the API writes.
    std::vector<WCHAR> tampon(longueurMax + 1);
    for (DWORD index = 0;;) {
        auto taille = static_cast<DWORD>(tampon.size());
        const LONG resultat = lis(index, tampon.data(), &taille);
        if (resultat == ERROR_NO_MORE_ITEMS)
            return true;
        if (resultat == ERROR_MORE_DATA) {
            // A longer name came since the sizes were asked: this index again, with room.
            tampon.resize(tampon.size() * 2);
            continue;
        }
        if (resultat != ERROR_SUCCESS)
            return false;
        // On success the API leaves in taille the name's length without the NUL.
        noms.emplace_back(tampon.data(), taille);
        ++index;
    }
}

Suite ParcoursCle(HKEY parent, const std::u16string& sousCle, const UniChaine& chemin, const Parcours& p);

Suite ParcoursValeurs(HKEY cle, const UniChaine& chemin, const Parcours& p, DWORD longueurMax) {
    std::vector<std::u16string> noms;
    std::vector<DWORD> types;
    const bool lus = LisNoms(
        longueurMax,
        [&](DWORD index, LPWSTR nom, LPDWORD taille) {
            DWORD type = REG_NONE;
            const LONG resultat = RegEnumValueW(cle, index, nom, taille, nullptr, &type, nullptr, nullptr);
            // The type is kept only for a name that was read, so types stays index for index with
            // noms.
            if (resultat == ERROR_SUCCESS)
                types.push_back(type);
            return resultat;
        },
        noms);
    // With continuer true the names read before a failure are still walked.
    if (!lus && !p.continuer)
        return Suite::Arrete;
    for (size_t i = 0; i < noms.size(); ++i) {
        if (!p.fonction(cle, chemin, Nom(noms[i]), types[i], p.contexte))
            return Suite::Arrete;
    }
    return Suite::Continue;
}

Suite ParcoursSousCles(HKEY cle, const UniChaine& chemin, const Parcours& p, DWORD longueurMax) {
    std::vector<std::u16string> noms;
    const bool lus = LisNoms(
        longueurMax,
        [&](DWORD index, LPWSTR nom, LPDWORD taille) {
            return RegEnumKeyExW(cle, index, nom, taille, nullptr, nullptr, nullptr, nullptr);
        },
        noms);
    if (!lus && !p.continuer)
        return Suite::Arrete;
    for (const std::u16string& nom : noms) {
        // The top key's path is the display form given by the caller; an empty one gives bare
        // sub-key names.
        const UniChaine cheminSousCle = chemin.EstVide() ? Nom(nom) : chemin + "\\" + Nom(nom);
        if (ParcoursCle(cle, nom, cheminSousCle, p) == Suite::Arrete)
            return Suite::Arrete;
    }
    return Suite::Continue;
}

Suite ParcoursCle(HKEY parent, const std::u16string& sousCle, const UniChaine& chemin, const Parcours& p) {
    HKEY cle = nullptr;
    if (RegOpenKeyExW(parent, sousCle.c_str(), 0, KEY_READ | p.vue, &cle) != ERROR_SUCCESS)
        return p.continuer ? Suite::Continue : Suite::Arrete;
    DWORD nomValeurMax = 0;
    DWORD nomSousCleMax = 0;
    Suite suite = Suite::Arrete;
    if (RegQueryInfoKeyW(cle, nullptr, nullptr, nullptr, nullptr, &nomSousCleMax, nullptr, nullptr,
                         &nomValeurMax, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        suite = p.continuer ? Suite::Continue : Suite::Arrete;
    else if (ParcoursValeurs(cle, chemin, p, nomValeurMax) == Suite::Continue)
        suite = ParcoursSousCles(cle, chemin, p, nomSousCleMax);
    // Closed only after its sub-keys are walked, since they are opened relative to it.
    RegCloseKey(cle);
    return suite;
}

} // namespace

bool FuncSurTousLesRegistresRecursif(HKEY racine, const UniChaine& chemin, FonctionSurRegistre fonction,
                                     void* contexte, bool continuer, REGSAM vue) {
    if (fonction == nullptr)
        return false;
    HKEY cle = nullptr;
    const std::u16string sousCle = chemin.DonneUtf16();
    // Opened once only to tell a missing key, so that nothing is called for it, then closed; the
    // walk opens it again.
    if (RegOpenKeyExW(racine, sousCle.c_str(), 0, KEY_READ | vue, &cle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(cle);
    QString affiche = chemin.DonneQString();
    // Only the path shown to the callback loses its trailing backslash; the key is still opened
    // with the text as given.
    if (affiche.endsWith(QLatin1Char('\\')))
        affiche.chop(1);
    return ParcoursCle(racine, sousCle, UniChaine(affiche), Parcours{fonction, contexte, continuer, vue}) ==
           Suite::Continue;
}
