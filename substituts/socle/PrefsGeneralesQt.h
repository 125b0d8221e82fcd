#pragma once
// The toolkit's settings store, on the registry: one object is a view of the key
// named by a text path that begins with the hive, "HKEY_LOCAL_MACHINE\..." or
// "HKEY_CURRENT_USER\..." (a trailing backslash is allowed). It opens the key
// for each operation and keeps nothing, so it always sees the registry as it
// is; the key need not exist until Mets creates it.
//
// The name "." (or an empty name) is the key's default value. Failures are
// quiet, as with QSettings: a missing key or value reads as the default, a
// write that is refused (read access, no elevation under HKEY_LOCAL_MACHINE)
// changes nothing (the journal says why). A path with an unknown hive is reported on stderr once, at
// construction, and then behaves as an empty, read-only key.

#include "RegistreWin32.h"
#include "UniChaine.h"

#include <QVariant>

class PrefsGeneralesQt {
public:
    // The values of QSettings::Format, where the registry views come from; the
    // native format is the registry in the process's own (64-bit) view.
    enum Format { NativeFormat = 0, Registry32Format = 2, Registry64Format = 3 };
    enum Acces { Lecture = 0, Ecriture = 1 };

    // `mode` is kept for the toolkit's call shape; every mode reads the registry.
    PrefsGeneralesQt(const UniChaine& chemin, int mode = 0, int acces = Lecture, int format = NativeFormat);

    // Chooses the registry view for the next operations.
    void MetsFormat(int format);

    // The value as text: REG_SZ and REG_EXPAND_SZ as stored (up to the first
    // zero, without expansion), REG_DWORD and REG_QWORD in signed decimal,
    // REG_MULTI_SZ as its strings joined by line feeds. Another type, a missing
    // value or key give `defaut`; so does any type other than REG_SZ and
    // REG_EXPAND_SZ when `texteSeulement` is true.
    UniChaine Donne(const UniChaine& nom, const UniChaine& defaut = kUniChaineNulle,
                    bool texteSeulement = false) const;

    // Writes the value, creating the key: a text as REG_SZ; from a QVariant, int
    // and uint as REG_DWORD, qlonglong and qulonglong as REG_QWORD, a string list
    // as REG_MULTI_SZ, a byte array as REG_BINARY, anything else as the REG_SZ of
    // its text.
    void Mets(const UniChaine& nom, const UniChaine& valeur);
    void Mets(const UniChaine& nom, const char* valeur) { Mets(nom, UniChaine(valeur)); }
    void Mets(const UniChaine& nom, const QString& valeur) { Mets(nom, UniChaine(valeur)); }
    void Mets(const UniChaine& nom, const QVariant& valeur);

    // A value or a sub-key of that name exists.
    bool Existe(const UniChaine& nom) const;
    // Removes the value and the sub-key (with everything below it) of that name.
    void Detruit(const UniChaine& nom);

private:
    // The key opened with `droits` in the chosen view; null when it cannot be.
    HKEY Ouvre(REGSAM droits) const;
    HKEY Cree(LONG& resultat) const;
    void SignaleRefus(const UniChaine& nom, LONG resultat) const;
    REGSAM Vue() const;
    void MetsValeur(const UniChaine& nom, DWORD type, const QByteArray& octets);

    QString cheminTexte;   // the path as given
    HKEY racine = nullptr; // null when the path names no known hive
    std::u16string sousCle;
    int acces;
    int format;
};
