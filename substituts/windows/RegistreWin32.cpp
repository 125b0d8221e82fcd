/*
 * Serves a subset of the Win32 registry calls from in-memory hives kept by Ruche. A handle is the
 * address of an HKEY__ owned by a map, and each call first resolves it to a copy of that key. The
 * call then builds the full path, applying the 32-bit view. Reads run on the read-only root that
 * Ruche::Lis gives back, and writes go through Ruche::Modifie. The path is looked up again on
 * every call, so a key removed under an open handle gives ERROR_KEY_DELETED. Changes to the local
 * machine hive need an elevated process.
 */
#include "RegistreWin32.h"

#include "FormatRegedit.h"
#include "Processus.h"
#include "Ruche.h"
#include "Utf16.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

// An open key: where it is in its hive and what it may do.
struct HKEY__ {
    Ruche::Racine racine;
    QStringList chemin; // from the hive's root, after the 32-bit redirection
    // The rights asked for at opening, with the view flags removed; later calls check them against
    // what they need.
    REGSAM acces;
};

namespace {

// Rights that count as writing. Asking for any of them on HKEY_LOCAL_MACHINE without elevation
// makes opening fail, and RegDeleteTreeW accepts a handle holding any one of them.
constexpr REGSAM kDroitsEcriture =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;
// Asking for both views at once is ERROR_INVALID_PARAMETER.
constexpr REGSAM kVues = KEY_WOW64_32KEY | KEY_WOW64_64KEY;

// The handles given out and not closed yet; anything else is refused, never followed.
std::mutex verrouPoignees;
// The map key is the object's own address, so a closed or foreign pointer is simply not found;
// RegCloseKey erases the entry and frees the object.
std::map<HKEY, std::unique_ptr<HKEY__>> poignees;

// Returns a copy taken under the lock, so the caller keeps working on it even if another thread
// closes the handle meanwhile. The predefined roots are never in the map and always hold every
// right.
std::optional<HKEY__> Resous(HKEY poignee) {
    if (poignee == HKEY_LOCAL_MACHINE)
        return HKEY__{Ruche::MachineLocale, {}, KEY_ALL_ACCESS};
    if (poignee == HKEY_CURRENT_USER)
        return HKEY__{Ruche::UtilisateurCourant, {}, KEY_ALL_ACCESS};
    std::lock_guard<std::mutex> garde(verrouPoignees);
    const auto trouvee = poignees.find(poignee);
    if (trouvee == poignees.end())
        return std::nullopt;
    return *trouvee->second;
}

// The HKEY value is the heap address of the new object, unique while it lives. It is stored before
// being returned, so Resous finds it at once.
HKEY NouvellePoignee(const HKEY__& cle) {
    auto objet = std::make_unique<HKEY__>(cle);
    const HKEY poignee = objet.get();
    std::lock_guard<std::mutex> garde(verrouPoignees);
    poignees.emplace(poignee, std::move(objet));
    return poignee;
}

// Only the local machine hive is guarded; the current user's is writable without elevation.
bool EcritureInterdite(Ruche::Racine racine) {
    return racine == Ruche::MachineLocale && !Processus::EstEleve();
}

void Renseigne(LPDWORD destination, DWORD valeur) {
    if (destination != nullptr)
        *destination = valeur;
}

// Counts UTF-16 units without the terminating zero, the way Win32 reports name lengths.
DWORD Taille(const QString& texte) {
    return static_cast<DWORD>(texte.size());
}

// The components of a sub-key path. As on Windows, repeated and trailing
// backslashes are passed over, and a leading one is ERROR_BAD_PATHNAME.
LONG Decoupe(LPCWSTR sousCle, QStringList& composants) {
    const QString texte = Utf16::DepuisTexteWin32(sousCle);
    if (texte.startsWith(QLatin1Char('\\')))
        return ERROR_BAD_PATHNAME;
    composants = texte.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return ERROR_SUCCESS;
}

// In the 32-bit view, HKEY_LOCAL_MACHINE\SOFTWARE\X is SOFTWARE\WOW6432Node\X.
void Redirige(Ruche::Racine racine, REGSAM sam, QStringList& chemin) {
    // True when component i exists and equals nom, ignoring case.
    const auto est = [&](int i, const char* nom) {
        return chemin.size() > i && chemin[i].compare(QLatin1String(nom), Qt::CaseInsensitive) == 0;
    };
    // The insertion is skipped when WOW6432Node is already there, as on a handle opened through
    // the 32-bit view, so it never doubles. For example SOFTWARE\Classes becomes
    // SOFTWARE\WOW6432Node\Classes.
    if (racine == Ruche::MachineLocale && (sam & KEY_WOW64_32KEY) && est(0, "SOFTWARE") &&
        !est(1, "WOW6432Node"))
        chemin.insert(1, QStringLiteral("WOW6432Node"));
}

// The full path of `sousCle` below `base`, in the view that `sam` asks for.
LONG CheminVise(const HKEY__& base, LPCWSTR sousCle, REGSAM sam, QStringList& chemin) {
    if ((sam & kVues) == kVues)
        return ERROR_INVALID_PARAMETER;
    QStringList composants;
    if (const LONG resultat = Decoupe(sousCle, composants); resultat != ERROR_SUCCESS)
        return resultat;
    // The handle's path comes first, so the redirection sees the whole path from the root even
    // when the handle was opened at SOFTWARE.
    chemin = base.chemin + composants;
    Redirige(base.racine, sam, chemin);
    // The depth is checked after the redirection, because the inserted WOW6432Node adds a level.
    return chemin.size() <= CleRegistre::kProfondeurMaximale ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

// The key of a handle, and the full path of `sousCle` below it.
LONG ResousCible(HKEY poignee, LPCWSTR sousCle, REGSAM sam, std::optional<HKEY__>& base,
                 QStringList& chemin) {
    base = Resous(poignee);
    if (!base)
        return ERROR_INVALID_HANDLE;
    return CheminVise(*base, sousCle, sam, chemin);
}

// The lambda runs on the read-only root that Ruche::Lis hands over. When Ruche::Lis fails, its
// error is returned and the lambda is never called.
LONG LisRuche(const HKEY__& cle, const std::function<LONG(const CleRegistre&)>& lecture) {
    std::shared_ptr<const CleRegistre> racine;
    if (const LONG resultat = Ruche::Lis(cle.racine, racine); resultat != ERROR_SUCCESS)
        return resultat;
    return lecture(*racine);
}

// Reads the key of a handle opened with every right of `droits`.
LONG LisCle(HKEY poignee, REGSAM droits, const std::function<LONG(const CleRegistre&)>& lecture) {
    const std::optional<HKEY__> cle = Resous(poignee);
    if (!cle)
        return ERROR_INVALID_HANDLE;
    // Every right in droits is needed here, whereas ModifieCle is satisfied by any one of them.
    if ((cle->acces & droits) != droits)
        return ERROR_ACCESS_DENIED;
    return LisRuche(*cle, [&](const CleRegistre& racine) {
        // The key is found again from its path, so a key removed since opening gives
        // ERROR_KEY_DELETED and not stale data.
        const CleRegistre* trouvee = racine.Descends(cle->chemin);
        return trouvee != nullptr ? lecture(*trouvee) : ERROR_KEY_DELETED;
    });
}

LONG ModifieRuche(const HKEY__& cle, const std::function<LONG(CleRegistre&)>& modification) {
    if (EcritureInterdite(cle.racine))
        return ERROR_ACCESS_DENIED;
    return Ruche::Modifie(cle.racine, modification);
}

// Changes the key of a handle opened with one of the rights of `droits`.
LONG ModifieCle(HKEY poignee, REGSAM droits,
                const std::function<LONG(const HKEY__&, CleRegistre&)>& modification) {
    const std::optional<HKEY__> cle = Resous(poignee);
    if (!cle)
        return ERROR_INVALID_HANDLE;
    // Any one right of droits suffices, so RegDeleteTreeW works on a handle opened with just one
    // writing right.
    if ((cle->acces & droits) == 0)
        return ERROR_ACCESS_DENIED;
    // Elevation is checked on the hive whatever the handle holds: the predefined
    // HKEY_LOCAL_MACHINE has KEY_ALL_ACCESS but still cannot be changed unelevated.
    return ModifieRuche(*cle, [&](CleRegistre& racine) {
        CleRegistre* trouvee = racine.Descends(cle->chemin);
        return trouvee != nullptr ? modification(*cle, *trouvee) : ERROR_KEY_DELETED;
    });
}

// A name into a caller's buffer of *taille units, terminating zero included.
LONG DonneNom(const QString& nom, LPWSTR tampon, LPDWORD taille) {
    if (tampon == nullptr || taille == nullptr)
        return ERROR_INVALID_PARAMETER;
    // The buffer must also hold the zero, so a 5-unit name needs *taille of at least 6. On success
    // *taille becomes 5; when the buffer is too small, *taille is left as it was.
    if (*taille <= Taille(nom))
        return ERROR_MORE_DATA;
    Utf16::CopieTexteWin32(nom, tampon);
    *taille = Taille(nom);
    return ERROR_SUCCESS;
}

// Keys have no class: an empty one.
void DonneClasse(LPWSTR classe, LPDWORD taille) {
    // An empty class is written only where the caller gave room, and its length is reported as
    // zero.
    if (classe != nullptr && taille != nullptr && *taille > 0)
        classe[0] = 0;
    Renseigne(taille, 0);
}

void DonneDateNulle(PFILETIME date) {
    if (date != nullptr)
        *date = FILETIME{0, 0};
}

bool EstTexte(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Windows adds a zero after a text stored without one when the caller's buffer
// has room for it; the size given back stays the stored one.
void TermineTexte(const ValeurRegistre& valeur, LPBYTE donnees, DWORD place) {
    const QByteArray& octets = valeur.octets;
    const auto taille = static_cast<DWORD>(octets.size());
    // The two zero bytes go at offsets taille and taille+1, so they need place >= taille+2.
    // Checking place < 2 first keeps place - 2 from wrapping around. Data under two bytes gets no
    // zero.
    if (!EstTexte(valeur.type) || taille < 2 || place < 2 || taille > place - 2)
        return;
    // Data that already ends in a zero unit is left alone. For example, 6 unterminated bytes in an
    // 8-byte buffer get zeros at offsets 6 and 7.
    if (octets[taille - 2] != 0 || octets[taille - 1] != 0)
        donnees[taille] = donnees[taille + 1] = 0;
}

// The data of a value: only its size without a buffer, ERROR_MORE_DATA and the
// size needed when the buffer is too small. A buffer comes with its size (checked by the callers).
LONG DonneDonnees(const ValeurRegistre& valeur, LPDWORD type, LPBYTE donnees, LPDWORD taille) {
    // The type is given even when the data does not fit.
    Renseigne(type, valeur.type);
    const auto besoin = static_cast<DWORD>(valeur.octets.size());
    // *taille is read only when a buffer is given, which is why the callers refuse a buffer that
    // comes without a size.
    if (donnees != nullptr && *taille < besoin) {
        *taille = besoin;
        return ERROR_MORE_DATA;
    }
    if (donnees != nullptr) {
        std::memcpy(donnees, valeur.octets.constData(), besoin);
        // TermineTexte gets the buffer's size, not the data's, to know whether the extra zero
        // fits; the size given back is still besoin.
        TermineTexte(valeur, donnees, *taille);
    }
    Renseigne(taille, besoin);
    return ERROR_SUCCESS;
}

} // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult) {
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::optional<HKEY__> base;
    QStringList chemin;
    if (const LONG resultat = ResousCible(hKey, lpSubKey, samDesired, base, chemin);
        resultat != ERROR_SUCCESS)
        return resultat;
    // The key must exist when it is opened; the handle keeps only its path, not the key.
    const LONG resultat = LisRuche(*base, [&](const CleRegistre& racine) {
        return racine.Descends(chemin) != nullptr ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
    if (resultat != ERROR_SUCCESS)
        return resultat;
    // The view is already part of chemin through Redirige, so its flags are not kept as rights.
    const REGSAM acces = samDesired & ~kVues;
    // Asking for a write right on the local machine without elevation fails, but opening it only
    // to read is allowed.
    if ((acces & kDroitsEcriture) && EcritureInterdite(base->racine))
        return ERROR_ACCESS_DENIED;
    *phkResult = NouvellePoignee(HKEY__{base->racine, chemin, acces});
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD /*Reserved*/, LPWSTR /*lpClass*/, DWORD dwOptions,
                        REGSAM samDesired, const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition) {
    // Among the options only REG_OPTION_VOLATILE is accepted, and nothing further uses it.
    // Security attributes are refused.
    if (phkResult == nullptr || lpSubKey == nullptr || (dwOptions & ~REG_OPTION_VOLATILE) ||
        lpSecurityAttributes != nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::optional<HKEY__> base;
    QStringList chemin;
    if (const LONG resultat = ResousCible(hKey, lpSubKey, samDesired, base, chemin);
        resultat != ERROR_SUCCESS)
        return resultat;
    // Every component, those of the handle's own path included, must be a name the hive format can
    // write.
    for (const QString& composant : chemin) {
        if (!FormatRegedit::NomEcrivable(composant))
            return ERROR_INVALID_PARAMETER;
    }
    bool existe = false;
    // This first read decides whether anything needs creating; an existing key is opened without
    // any change to the hive.
    LONG resultat = LisRuche(*base, [&](const CleRegistre& racine) {
        existe = racine.Descends(chemin) != nullptr;
        return ERROR_SUCCESS;
    });
    if (resultat != ERROR_SUCCESS)
        return resultat;
    const REGSAM acces = samDesired & ~kVues;
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    // A missing key meets the elevation check in ModifieRuche when it is created.
    if (existe && (acces & kDroitsEcriture) && EcritureInterdite(base->racine))
        return ERROR_ACCESS_DENIED;
    if (!existe) {
        // Creating needs KEY_CREATE_SUB_KEY on the handle given, not among the rights asked for
        // the new key.
        if ((base->acces & KEY_CREATE_SUB_KEY) == 0)
            return ERROR_ACCESS_DENIED;
        resultat = ModifieRuche(*base, [&](CleRegistre& racine) {
            // The base key may have been removed between the read and this change.
            if (racine.Descends(base->chemin) == nullptr)
                return ERROR_KEY_DELETED;
            bool creee = false;
            racine.CreeChemin(chemin, &creee);
            // The disposition follows what CreeChemin reports inside the change, not the earlier
            // read.
            disposition = creee ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
            return ERROR_SUCCESS;
        });
        if (resultat != ERROR_SUCCESS)
            return resultat;
    }
    Renseigne(lpdwDisposition, disposition);
    *phkResult = NouvellePoignee(HKEY__{base->racine, chemin, acces});
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY hKey) {
    // The predefined roots are not in the map, so closing them succeeds and does nothing. Closing
    // a handle twice gives ERROR_INVALID_HANDLE the second time.
    if (hKey == HKEY_LOCAL_MACHINE || hKey == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> garde(verrouPoignees);
    return poignees.erase(hKey) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD /*lpReserved*/,
                         LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                         LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                         LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
    return LisCle(hKey, KEY_QUERY_VALUE, [&](const CleRegistre& cle) {
        // The longest sub-key and value names are in UTF-16 units without the zero; a key with no
        // entries gives zeros.
        DWORD nomSousCle = 0;
        for (const CleRegistre& sousCle : cle.SousCles())
            nomSousCle = std::max(nomSousCle, Taille(sousCle.Nom()));
        DWORD nomValeur = 0;
        DWORD donnees = 0;
        for (const ValeurRegistre& valeur : cle.Valeurs()) {
            nomValeur = std::max(nomValeur, Taille(valeur.nom));
            // The largest data is counted in bytes.
            donnees = std::max(donnees, static_cast<DWORD>(valeur.octets.size()));
        }
        DonneClasse(lpClass, lpcchClass);
        Renseigne(lpcSubKeys, static_cast<DWORD>(cle.SousCles().size()));
        Renseigne(lpcbMaxSubKeyLen, nomSousCle);
        Renseigne(lpcbMaxClassLen, 0);
        Renseigne(lpcValues, static_cast<DWORD>(cle.Valeurs().size()));
        Renseigne(lpcbMaxValueNameLen, nomValeur);
        Renseigne(lpcbMaxValueLen, donnees);
        Renseigne(lpcbSecurityDescriptor, 0);
        // No dates are kept, so the last write time is always zero.
        DonneDateNulle(lpftLastWriteTime);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD /*lpReserved*/, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData) {
    if (lpData != nullptr && lpcbData == nullptr)
        return ERROR_INVALID_PARAMETER;
    const QString nom = Utf16::DepuisTexteWin32(lpValueName);
    return LisCle(hKey, KEY_QUERY_VALUE, [&](const CleRegistre& cle) {
        const ValeurRegistre* valeur = cle.Valeur(nom);
        return valeur != nullptr ? DonneDonnees(*valeur, lpType, lpData, lpcbData) : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD /*lpReserved*/,
                      LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    return LisCle(hKey, KEY_ENUMERATE_SUB_KEYS, [&](const CleRegistre& cle) {
        // The indices follow the order of SousCles(); one past the end gives ERROR_NO_MORE_ITEMS,
        // which ends an enumeration loop.
        if (dwIndex >= cle.SousCles().size())
            return ERROR_NO_MORE_ITEMS;
        if (const LONG resultat = DonneNom(cle.SousCles()[dwIndex].Nom(), lpName, lpcchName);
            resultat != ERROR_SUCCESS)
            return resultat;
        DonneClasse(lpClass, lpcchClass);
        DonneDateNulle(lpftLastWriteTime);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                      LPDWORD /*lpReserved*/, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (lpData != nullptr && lpcbData == nullptr)
        return ERROR_INVALID_PARAMETER;
    return LisCle(hKey, KEY_QUERY_VALUE, [&](const CleRegistre& cle) {
        // The indices follow the order of Valeurs().
        if (dwIndex >= cle.Valeurs().size())
            return ERROR_NO_MORE_ITEMS;
        const ValeurRegistre& valeur = cle.Valeurs()[dwIndex];
        if (const LONG resultat = DonneNom(valeur.nom, lpValueName, lpcchValueName);
            resultat != ERROR_SUCCESS) {
            // The name does not fit: Windows still gives the type and size of the data.
            Renseigne(lpType, valeur.type);
            Renseigne(lpcbData, static_cast<DWORD>(valeur.octets.size()));
            return resultat;
        }
        return DonneDonnees(valeur, lpType, lpData, lpcbData);
    });
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
    const QString nom = Utf16::DepuisTexteWin32(lpValueName);
    // The name must be writable in the hive format. A null pointer with a nonzero size is refused,
    // and sizes above INT_MAX cannot be held by a QByteArray.
    if (!FormatRegedit::NomEcrivable(nom) || (lpData == nullptr && cbData > 0) || cbData > INT_MAX)
        return ERROR_INVALID_PARAMETER;
    // The bytes are copied here, before the change, and stored with the type as given.
    const QByteArray octets(reinterpret_cast<const char*>(lpData), static_cast<int>(cbData));
    return ModifieCle(hKey, KEY_SET_VALUE, [&](const HKEY__&, CleRegistre& cle) {
        cle.MetsValeur(nom, dwType, octets);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    const QString nom = Utf16::DepuisTexteWin32(lpValueName);
    return ModifieCle(hKey, KEY_SET_VALUE, [&](const HKEY__&, CleRegistre& cle) {
        // A value that is not there gives ERROR_FILE_NOT_FOUND.
        return cle.EnleveValeur(nom) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
    QStringList composants;
    // The sub-key path is taken relative to the handle's key without the 32-bit redirection or the
    // depth check that CheminVise applies.
    if (const LONG resultat = Decoupe(lpSubKey, composants); resultat != ERROR_SUCCESS)
        return resultat;
    return ModifieCle(hKey, kDroitsEcriture, [&](const HKEY__& poignee, CleRegistre& cle) {
        // With no sub-key, the handle's own key is handed to Vide; on a handle to a hive root this
        // is refused.
        if (composants.isEmpty()) {
            if (poignee.chemin.isEmpty())
                return ERROR_ACCESS_DENIED;
            cle.Vide();
            return ERROR_SUCCESS;
        }
        // The parent is the path without its last component; a missing parent and a missing last
        // key both give ERROR_FILE_NOT_FOUND.
        CleRegistre* parent = cle.Descends(composants.mid(0, composants.size() - 1));
        return parent != nullptr && parent->EnleveSousCle(composants.last()) ? ERROR_SUCCESS
                                                                             : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD /*Reserved*/) {
    if (lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::optional<HKEY__> base;
    QStringList chemin;
    if (const LONG resultat = ResousCible(hKey, lpSubKey, samDesired, base, chemin);
        resultat != ERROR_SUCCESS)
        return resultat;
    // No right on the handle is checked, only elevation for the local machine hive, which
    // ModifieRuche does.
    return ModifieRuche(*base, [&](CleRegistre& racine) {
        const CleRegistre* cible = racine.Descends(chemin);
        if (cible == nullptr)
            return ERROR_FILE_NOT_FOUND;
        // A hive's root, or a key with sub-keys, is never deleted.
        if (chemin.isEmpty() || !cible->SousCles().empty())
            return ERROR_ACCESS_DENIED;
        // The parent cannot be missing here, since its child was just found along the same path.
        racine.Descends(chemin.mid(0, chemin.size() - 1))->EnleveSousCle(chemin.last());
        return ERROR_SUCCESS;
    });
}
