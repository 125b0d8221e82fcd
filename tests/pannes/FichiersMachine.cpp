/*
 * Reads and writes a machine folder's files. LisRuche turns a regedit export (UTF-16LE with BOM,
 * CRLF lines) into a map whose key and value names are lower-cased. It reports the first defect as
 * text, so callers treat an empty result as success. CheminHote maps a Windows path onto the host
 * folder one name at a time through Enfant, matching each name regardless of case; Profils and
 * CopiesConnecteur build on that lookup.
 */
#include "FichiersMachine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace FichiersMachine {

namespace {

const QString kEnTete = QStringLiteral("Windows Registry Editor Version 5.00");

// The index of the quote that closes the text opened at `debut`; -1 when none does.
int FinTexte(const QString& ligne, int debut) {
    // A backslash skips the character after it, so an escaped quote never closes the text: for
    // `"a\"b"` with debut 0 the result is 5.
    for (int i = debut + 1; i < ligne.size(); ++i) {
        if (ligne[i] == QLatin1Char('\\'))
            ++i;
        else if (ligne[i] == QLatin1Char('"'))
            return i;
    }
    return -1;
}

// Drops each backslash and keeps the character after it, so `a\\b` becomes `a\b`; a lone trailing
// backslash is kept.
QString Deschappe(const QString& texte) {
    QString clair;
    clair.reserve(texte.size());
    for (int i = 0; i < texte.size(); ++i) {
        if (texte[i] == QLatin1Char('\\') && i + 1 < texte.size())
            ++i;
        clair.append(texte[i]);
    }
    return clair;
}

QString Ligne(int numero, const char* probleme) {
    return QStringLiteral("ligne %1 : %2").arg(numero).arg(QString::fromUtf8(probleme));
}

// The entry of `dossier` named `nom` whatever its case; empty when there is none.
QString Enfant(const QString& dossier, const QString& nom) {
    if (QFileInfo::exists(dossier + QLatin1Char('/') + nom))
        return dossier + QLatin1Char('/') + nom;
    // The exact name is tried first; otherwise the first case-insensitive match among all entries,
    // hidden ones included, wins.
    const QStringList noms = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entree : noms) {
        if (entree.compare(nom, Qt::CaseInsensitive) == 0)
            return dossier + QLatin1Char('/') + entree;
    }
    return {};
}

} // namespace

QString LisRuche(const QString& fichier, Cles& cles) {
    QByteArray octets;
    if (!QFileInfo(fichier).isFile())
        return QStringLiteral("absente");
    if (!LisOctets(fichier, octets))
        return QStringLiteral("illisible");
    if (octets.isEmpty())
        return QStringLiteral("vide");
    // An odd size cannot hold whole UTF-16 code units, and the BOM checked here is the one
    // OctetsRuche writes.
    if (octets.size() % 2 != 0 || !octets.startsWith("\xff\xfe"))
        return QStringLiteral("tronquée ou pas en UTF-16LE avec BOM (%1 octets)").arg(octets.size());
    const QString texte = TexteRuche(octets);
    // regedit ends every line, the last one included.
    if (!texte.endsWith(QLatin1String("\r\n")))
        return QStringLiteral("tronquée : sa dernière ligne n’est pas finie (%1 octets)").arg(octets.size());
    // Because the text ends with CRLF, the last piece is empty; the loop below stops before it and
    // starts after the header at index 0.
    const QStringList lignes = texte.split(QStringLiteral("\r\n"));
    if (lignes.first() != kEnTete)
        return QStringLiteral("sans l’en-tête « %1 »").arg(kEnTete);
    QString cle;
    // True while inside a hex value continued with a trailing backslash; those continuation lines
    // are skipped without any check.
    bool suite = false;
    for (int i = 1; i + 1 < lignes.size(); ++i) {
        const QString& ligne = lignes[i];
        if (suite) {
            suite = ligne.endsWith(QLatin1Char('\\'));
            continue;
        }
        if (ligne.isEmpty())
            continue;
        if (ligne.startsWith(QLatin1Char('['))) {
            if (!ligne.endsWith(QLatin1Char(']')))
                return Ligne(i + 1, "clé mal fermée");
            cle = ligne.mid(1, ligne.size() - 2).toLower();
            // Creates the key even when no value follows, so ContientCle finds empty keys.
            cles[cle];
            continue;
        }
        if (cle.isEmpty())
            return Ligne(i + 1, "valeur hors de toute clé");
        QString nom;
        int egal = 0;
        // egal is the index of '='; for the default value "@=" it is 1.
        if (ligne.startsWith(QLatin1String("@="))) {
            nom = QStringLiteral("@");
            egal = 1;
        } else if (ligne.startsWith(QLatin1Char('"'))) {
            const int fin = FinTexte(ligne, 0);
            // A quoted name must be followed at once by '='.
            if (fin < 0 || fin + 1 >= ligne.size() || ligne[fin + 1] != QLatin1Char('='))
                return Ligne(i + 1, "nom de valeur mal formé");
            nom = Deschappe(ligne.mid(1, fin - 1)).toLower();
            egal = fin + 1;
        } else {
            return Ligne(i + 1, "ni clé ni valeur");
        }
        const QString donnee = ligne.mid(egal + 1);
        if (donnee.startsWith(QLatin1Char('"'))) {
            // The closing quote must be the last character; the value is stored without its quotes
            // and escapes.
            if (FinTexte(donnee, 0) != donnee.size() - 1)
                return Ligne(i + 1, "texte mal fermé");
            cles[cle][nom] = Deschappe(donnee.mid(1, donnee.size() - 2));
        } else if (donnee.startsWith(QLatin1String("dword:"))) {
            // "dword:" plus eight characters makes 14; the digits themselves are stored unchecked.
            if (donnee.size() != 14)
                return Ligne(i + 1, "dword mal formé");
            cles[cle][nom] = donnee;
        } else if (donnee.startsWith(QLatin1String("hex"))) {
            // Only the first line of a hex value is stored; the lines that continue it are
            // skipped.
            suite = donnee.endsWith(QLatin1Char('\\'));
            cles[cle][nom] = donnee;
        } else {
            return Ligne(i + 1, "donnée illisible");
        }
    }
    // The file ended while a hex value still expected a continuation line.
    if (suite)
        return QStringLiteral("tronquée au milieu d’une valeur");
    return {};
}

std::optional<QString> Defaut(const Cles& cles, const QString& cle) {
    const auto trouvee = cles.constFind(cle.toLower());
    if (trouvee == cles.constEnd())
        return std::nullopt;
    const auto valeur = trouvee->constFind(QStringLiteral("@"));
    if (valeur == trouvee->constEnd())
        return std::nullopt;
    return *valeur;
}

bool ContientCle(const Cles& cles, const QString& cle) {
    return cles.contains(cle.toLower());
}

// Writes the low byte, then the high byte, of each UTF-16 code unit, so 'A' becomes 41 00.
QByteArray OctetsRuche(const QString& texte) {
    QByteArray octets("\xff\xfe");
    for (const QChar c : texte) {
        octets.append(static_cast<char>(c.unicode() & 0xff));
        octets.append(static_cast<char>(c.unicode() >> 8));
    }
    return octets;
}

QString TexteRuche(const QByteArray& octets) {
    QString texte;
    texte.reserve(octets.size() / 2);
    // Starts after the two BOM bytes without checking them and drops an odd last byte; LisRuche
    // checks both before calling.
    for (int i = 2; i + 1 < octets.size(); i += 2)
        texte.append(QChar(
            static_cast<char16_t>(static_cast<uchar>(octets[i]) | static_cast<uchar>(octets[i + 1]) << 8)));
    return texte;
}

QString CheminHote(const QString& machine, const QString& cheminWindows) {
    // Removing colons turns "C:\Users" into the names "C" and "Users", so the drive letter is a
    // folder under the machine.
    const QStringList noms = QString(cheminWindows)
                                 .replace(QLatin1Char(':'), QString())
                                 .split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString courant = machine;
    for (const QString& nom : noms) {
        courant = Enfant(courant, nom);
        if (courant.isEmpty())
            return {};
    }
    return courant;
}

QStringList Profils(const QString& machine, const QString& client) {
    QStringList profils;
    const QString utilisateurs = CheminHote(machine, QStringLiteral("C:\\Users"));
    if (utilisateurs.isEmpty())
        return profils;
    // Users without a Profiles folder for this client are skipped; within each user, profiles come
    // in name order.
    for (const QString& utilisateur : QDir(utilisateurs).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dossier = CheminHote(
            machine,
            QStringLiteral("C:\\Users\\%1\\AppData\\Roaming\\%2\\Profiles").arg(utilisateur, client));
        if (dossier.isEmpty())
            continue;
        for (const QString& profil : QDir(dossier).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            profils.append(dossier + QLatin1Char('/') + profil);
    }
    return profils;
}

QStringList CopiesConnecteur(const QString& profil) {
    QStringList copies;
    const QString extensions = Enfant(profil, QStringLiteral("extensions"));
    if (extensions.isEmpty())
        return copies;
    for (const QString& nom :
         QDir(extensions).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // The match looks for the connector's domain anywhere in the entry's name, ignoring case,
        // so both packages and unpacked folders count.
        if (nom.contains(QLatin1String("@brevalto.com"), Qt::CaseInsensitive))
            copies.append(extensions + QLatin1Char('/') + nom);
    }
    return copies;
}

bool LisOctets(const QString& fichier, QByteArray& octets) {
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    octets = f.readAll();
    // readAll alone cannot report a read error, so the device's error state after reading decides
    // the result.
    return f.error() == QFileDevice::NoError;
}

bool EcrisOctets(const QString& fichier, const QByteArray& octets) {
    QFile f(fichier);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size() &&
           f.flush();
}

QString CopieDossier(const QString& source, const QString& cible) {
    std::error_code erreur;
    // Takes the error_code overload, so a failure produces no exception and its message is
    // returned instead; copy_symlinks copies links as links.
    std::filesystem::copy(
        QFile::encodeName(source).toStdString(), QFile::encodeName(cible).toStdString(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, erreur);
    return erreur ? QStringLiteral("copie de %1 vers %2 impossible : %3")
                        .arg(source, cible, QString::fromStdString(erreur.message()))
                  : QString();
}

QStringList FichiersSous(const QString& dossier, const QString& suffixe) {
    QStringList fichiers;
    // Hidden files are included, and the suffix is compared ignoring case; sorting gives the same
    // order on every run.
    QDirIterator parcours(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (parcours.hasNext()) {
        const QString fichier = parcours.next();
        if (fichier.endsWith(suffixe, Qt::CaseInsensitive))
            fichiers.append(fichier);
    }
    fichiers.sort();
    return fichiers;
}

} // namespace FichiersMachine
