/*
 * Implements the registry-backed settings store. Each public operation opens the key parsed at
 * construction, asking only for the rights it needs and using the view chosen by MetsFormat, and
 * CleOuverte closes that key at the end of the scope. Reads go through LisValeur and then EnTexte,
 * and fall back to the caller's default on any failure. Writes encode the value as little-endian
 * integers or zero-terminated UTF-16, then create the key and set the value inside a
 * Ruche::Regroupement. Failures go to the journal through SignaleRefus and are never returned to
 * the caller.
 */
#include "PrefsGeneralesQt.h"

#include "JournalAbs.h"
#include "Ruche.h"
#include "Utf16.h"

#include <QStringList>
#include <QtEndian>
#include <iostream>

namespace {

// Closes a key at the end of the scope.
struct CleOuverte {
    HKEY cle = nullptr;
    ~CleOuverte() {
        if (cle != nullptr)
            RegCloseKey(cle);
    }
};

// Both the empty name and "." select the key's unnamed default value; NomValeur turns them into an
// empty string, which the registry calls take as that value.
bool EstValeurParDefaut(const UniChaine& nom) {
    return nom.EstVide() || nom == UniChaine(".");
}

std::u16string NomValeur(const UniChaine& nom) {
    return EstValeurParDefaut(nom) ? std::u16string() : nom.DonneQString().toStdU16String();
}

const BYTE* Donnees(const QByteArray& octets) {
    return reinterpret_cast<const BYTE*>(octets.constData());
}

// Writes n in little-endian order into exactly sizeof(Entier) bytes, the layout of REG_DWORD and
// REG_QWORD; quint32 5 gives 05 00 00 00.
template <typename Entier> QByteArray EnOctets(Entier n) {
    QByteArray octets(sizeof(Entier), '\0');
    qToLittleEndian<Entier>(n, octets.data());
    return octets;
}

QByteArray TexteZ(const QString& texte) {
    return Utf16::VersOctets(texte) + QByteArray(2, '\0');
}

// Each string gets its own UTF-16 zero and the list one more, so {"a","b"} becomes a\0b\0\0. An
// empty string inside the list would end it early when read back, since ListeEnTexte stops at the
// first empty string.
QByteArray ListeZ(const QStringList& textes) {
    QByteArray octets;
    for (const QString& texte : textes)
        octets += TexteZ(texte);
    return octets + QByteArray(2, '\0');
}

// Reads a value whole, even when it grows between the size query and the read.
bool LisValeur(HKEY cle, const std::u16string& nom, DWORD& type, QByteArray& octets) {
    DWORD taille = 0;
    // The first call passes no buffer and only learns the type and size.
    LONG resultat = RegQueryValueExW(cle, nom.c_str(), nullptr, &type, nullptr, &taille);
    // ERROR_MORE_DATA means the value grew after the size was taken; taille then holds the new
    // size and the read is tried again. Any other error ends the loop with false.
    while (resultat == ERROR_SUCCESS || resultat == ERROR_MORE_DATA) {
        octets.resize(static_cast<int>(taille));
        resultat = RegQueryValueExW(cle, nom.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(octets.data()),
                                    &taille);
        if (resultat == ERROR_SUCCESS) {
            // Shrinks the buffer to the size actually returned, which can be smaller than the one
            // asked for.
            octets.resize(static_cast<int>(taille));
            return true;
        }
    }
    return false;
}

QString TexteJusquAuZero(const QByteArray& octets) {
    const QString texte = Utf16::DepuisOctets(octets);
    // REG_SZ data may lack a final zero or carry bytes after it, so the text is cut at the first
    // zero.
    const int zero = texte.indexOf(QChar(0));
    return zero < 0 ? texte : texte.left(zero);
}

// A multi-string ends at its first empty string.
QString ListeEnTexte(const QByteArray& octets) {
    QStringList textes;
    for (const QString& texte : Utf16::DepuisOctets(octets).split(QChar(0))) {
        if (texte.isEmpty())
            break;
        textes.append(texte);
    }
    return textes.join(QLatin1Char('\n'));
}

bool EnTexte(DWORD type, const QByteArray& octets, bool texteSeulement, QString& texte) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        texte = TexteJusquAuZero(octets);
        return true;
    }
    if (texteSeulement)
        return false;
    // A REG_DWORD whose size is not 4, or a REG_QWORD whose size is not 8, returns false so the
    // caller gets its default. The value is read as signed, so 0xFFFFFFFF reads as -1.
    if (type == REG_DWORD && octets.size() == 4)
        texte = QString::number(qFromLittleEndian<qint32>(octets.constData()));
    else if (type == REG_QWORD && octets.size() == 8)
        texte = QString::number(qFromLittleEndian<qint64>(octets.constData()));
    else if (type == REG_MULTI_SZ)
        texte = ListeEnTexte(octets);
    else
        return false;
    return true;
}

bool FormatConnu(int format) {
    return format == PrefsGeneralesQt::NativeFormat || format == PrefsGeneralesQt::Registry32Format ||
           format == PrefsGeneralesQt::Registry64Format;
}

QString Raison(LONG resultat, HKEY racine) {
    switch (resultat) {
    case ERROR_ACCESS_DENIED:
        return racine == HKEY_LOCAL_MACHINE ? QStringLiteral("accès refusé : droits d’administrateur requis")
                                            : QStringLiteral("accès refusé");
    case ERROR_REGISTRY_IO_FAILED:
    case ERROR_BADDB:
        return Ruche::DerniereErreur();
    default:
        return QStringLiteral("erreur %1").arg(resultat);
    }
}

} // namespace

PrefsGeneralesQt::PrefsGeneralesQt(const UniChaine& chemin, int /*mode*/, int acces_, int format_)
    : cheminTexte(chemin.DonneQString()), acces(acces_), format(NativeFormat) {
    MetsFormat(format_);
    const QString& texte = cheminTexte;
    // Splits at the first backslash: "HKEY_CURRENT_USER\Software\X" gives the root
    // HKEY_CURRENT_USER and the sub-key "Software\X". With no backslash, sousCle stays empty and
    // the root itself is opened. An unknown hive leaves racine null, so Ouvre and Cree return null
    // from then on.
    const int separateur = texte.indexOf(QLatin1Char('\\'));
    const QString ruche = separateur < 0 ? texte : texte.left(separateur);
    if (ruche.compare(QLatin1String("HKEY_LOCAL_MACHINE"), Qt::CaseInsensitive) == 0)
        racine = HKEY_LOCAL_MACHINE;
    else if (ruche.compare(QLatin1String("HKEY_CURRENT_USER"), Qt::CaseInsensitive) == 0)
        racine = HKEY_CURRENT_USER;
    else
        std::cerr << "PrefsGeneralesQt : chemin de registre sans ruche connue : " << chemin << '\n';
    if (separateur >= 0)
        sousCle = texte.mid(separateur + 1).toStdU16String();
}

void PrefsGeneralesQt::MetsFormat(int format_) {
    if (!FormatConnu(format_))
        std::cerr << "PrefsGeneralesQt : format " << format_
                  << " inconnu, le registre est lu dans sa vue native\n";
    format = FormatConnu(format_) ? format_ : NativeFormat;
}

// Adds the WOW64 view flag to the access mask; the native format adds nothing.
REGSAM PrefsGeneralesQt::Vue() const {
    if (format == Registry32Format)
        return KEY_WOW64_32KEY;
    return format == Registry64Format ? KEY_WOW64_64KEY : 0;
}

HKEY PrefsGeneralesQt::Ouvre(REGSAM droits) const {
    HKEY cle = nullptr;
    if (racine == nullptr || RegOpenKeyExW(racine, sousCle.c_str(), 0, droits | Vue(), &cle) != ERROR_SUCCESS)
        return nullptr;
    return cle;
}

HKEY PrefsGeneralesQt::Cree(LONG& resultat) const {
    HKEY cle = nullptr;
    // Preset so that a read-only object or an unknown hive is reported as refused without any
    // registry call.
    resultat = ERROR_ACCESS_DENIED;
    if (racine == nullptr || acces != Ecriture)
        return nullptr;
    resultat = RegCreateKeyExW(racine, sousCle.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_WRITE | Vue(), nullptr, &cle, nullptr);
    return resultat == ERROR_SUCCESS ? cle : nullptr;
}

// Quiet for the caller, as with QSettings, but the journal keeps why.
void PrefsGeneralesQt::SignaleRefus(const UniChaine& nom, LONG resultat) const {
    Journal::EcritEchec(QStringLiteral("écriture refusée dans le registre : %1, valeur « %2 » (%3)")
                            .arg(cheminTexte, nom.DonneQString(), Raison(resultat, racine)));
}

UniChaine PrefsGeneralesQt::Donne(const UniChaine& nom, const UniChaine& defaut, bool texteSeulement) const {
    const CleOuverte cle{Ouvre(KEY_QUERY_VALUE)};
    DWORD type = REG_NONE;
    QByteArray octets;
    QString texte;
    if (cle.cle == nullptr || !LisValeur(cle.cle, NomValeur(nom), type, octets) ||
        !EnTexte(type, octets, texteSeulement, texte))
        return defaut;
    return UniChaine(texte);
}

// A key created with its value is one write of the hive.
void PrefsGeneralesQt::MetsValeur(const UniChaine& nom, DWORD type, const QByteArray& octets) {
    // The grouping is chosen by the hive of the path.
    Ruche::Regroupement regroupement(racine == HKEY_LOCAL_MACHINE ? Ruche::MachineLocale
                                                                  : Ruche::UtilisateurCourant);
    LONG resultat = ERROR_SUCCESS;
    {
        // The inner braces close the key before Termine runs.
        const CleOuverte cle{Cree(resultat)};
        if (cle.cle != nullptr)
            resultat = RegSetValueExW(cle.cle, NomValeur(nom).c_str(), 0, type, Donnees(octets),
                                      static_cast<DWORD>(octets.size()));
    }
    // The result of Termine is kept only when the write itself succeeded, so the first failure is
    // the one reported.
    if (const LONG sauvegarde = regroupement.Termine(); resultat == ERROR_SUCCESS)
        resultat = sauvegarde;
    if (resultat != ERROR_SUCCESS)
        SignaleRefus(nom, resultat);
}

void PrefsGeneralesQt::Mets(const UniChaine& nom, const UniChaine& valeur) {
    MetsValeur(nom, REG_SZ, TexteZ(valeur.DonneQString()));
}

void PrefsGeneralesQt::Mets(const UniChaine& nom, const QVariant& valeur) {
    switch (valeur.userType()) {
    case QMetaType::Int:
        // The cast keeps the bits: -1 is stored as 0xFFFFFFFF, and Donne reads it back as -1.
        return MetsValeur(nom, REG_DWORD, EnOctets(static_cast<quint32>(valeur.toInt())));
    case QMetaType::UInt:
        return MetsValeur(nom, REG_DWORD, EnOctets<quint32>(valeur.toUInt()));
    case QMetaType::LongLong:
        return MetsValeur(nom, REG_QWORD, EnOctets(static_cast<quint64>(valeur.toLongLong())));
    case QMetaType::ULongLong:
        return MetsValeur(nom, REG_QWORD, EnOctets<quint64>(valeur.toULongLong()));
    case QMetaType::QStringList:
        return MetsValeur(nom, REG_MULTI_SZ, ListeZ(valeur.toStringList()));
    case QMetaType::QByteArray:
        return MetsValeur(nom, REG_BINARY, valeur.toByteArray());
    default:
        return MetsValeur(nom, REG_SZ, TexteZ(valeur.toString()));
    }
}

bool PrefsGeneralesQt::Existe(const UniChaine& nom) const {
    const CleOuverte cle{Ouvre(KEY_QUERY_VALUE)};
    if (cle.cle == nullptr)
        return false;
    // A value is looked for first. Failing that, a sub-key of the same name also counts, except
    // for the default name: there the empty sub-key name would open the key itself and always
    // succeed.
    if (RegQueryValueExW(cle.cle, NomValeur(nom).c_str(), nullptr, nullptr, nullptr, nullptr) ==
        ERROR_SUCCESS)
        return true;
    CleOuverte sousCleTrouvee;
    return !EstValeurParDefaut(nom) &&
           RegOpenKeyExW(cle.cle, NomValeur(nom).c_str(), 0, KEY_QUERY_VALUE | Vue(), &sousCleTrouvee.cle) ==
               ERROR_SUCCESS;
}

void PrefsGeneralesQt::Detruit(const UniChaine& nom) {
    if (acces != Ecriture)
        return;
    // DELETE and KEY_READ are asked for along with KEY_WRITE so that RegDeleteTreeW can remove the
    // sub-key and what lies below it.
    const CleOuverte cle{Ouvre(KEY_READ | KEY_WRITE | DELETE)};
    if (cle.cle == nullptr)
        return;
    LONG resultat = RegDeleteValueW(cle.cle, NomValeur(nom).c_str());
    // A name with an empty component would name the key itself: never emptied here.
    if ((resultat == ERROR_SUCCESS || resultat == ERROR_FILE_NOT_FOUND) && !EstValeurParDefaut(nom) &&
        !nom.DonneQString().split(QLatin1Char('\\')).contains(QString()))
        resultat = RegDeleteTreeW(cle.cle, NomValeur(nom).c_str());
    // ERROR_FILE_NOT_FOUND from either step means nothing was there to remove, so it is not
    // reported.
    if (resultat != ERROR_SUCCESS && resultat != ERROR_FILE_NOT_FOUND)
        SignaleRefus(nom, resultat);
}
