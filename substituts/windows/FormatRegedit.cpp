/*
 * Reads and writes the text export format of a registry tree for one named root. Lis turns the
 * bytes into lines (UTF-16 little-endian after FF FE, otherwise UTF-8 with or without its mark).
 * Lecteur then checks the header and builds keys and values from the section and value lines into
 * a fresh tree. Any fault is thrown as an Echec carrying a line number, which Lis catches. Ecris
 * does the reverse: it writes the header, then each key in pre-order with its values, using CRLF
 * line ends and breaking hex data at kLargeurHexa columns, and encodes the result as UTF-16 behind
 * FF FE. NomEcrivable decides whether a text can be written as a quoted string.
 */
#include "FormatRegedit.h"

#include "RegistreWin32.h"
#include "Utf16.h"

#include <QTextCodec>
#include <QtEndian>

namespace FormatRegedit {

namespace {

const QString kEntete = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kEnteteAncien = QStringLiteral("REGEDIT4");
// Columns a hex line may fill before its closing backslash.
constexpr int kLargeurHexa = 79;

// Thrown while reading; Lis turns it into an ErreurLecture.
struct Echec {
    int ligne;
    QString raison;
};

bool EstBlanc(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString SansBlancsAFin(const QString& texte) {
    int fin = texte.size();
    while (fin > 0 && EstBlanc(texte[fin - 1]))
        --fin;
    return texte.left(fin);
}

bool EstHexa(const QString& texte) {
    if (texte.isEmpty())
        return false;
    for (QChar c : texte) {
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            return false;
    }
    return true;
}

// --- Decoding ------------------------------------------------------------------

// Line ends are LF or CR LF; the line feed that ends the last line opens no new one.
QStringList SansFinsDeLigne(QStringList lignes) {
    if (lignes.size() > 1 && lignes.last().isEmpty())
        lignes.removeLast();
    for (QString& ligne : lignes) {
        if (ligne.endsWith(QLatin1Char('\r')))
            ligne.chop(1);
    }
    return lignes;
}

QStringList LignesUtf16(const QByteArray& octets) {
    const QByteArray corps = octets.mid(2);
    const QString texte = Utf16::DepuisOctets(corps);
    // The text is decoded before the check so that the error can name the last line, counted from
    // the line feeds.
    if (corps.size() % 2 != 0)
        throw Echec{texte.count(QLatin1Char('\n')) + 1,
                    QStringLiteral("UTF-16 tronqué (nombre impair d’octets)")};
    return SansFinsDeLigne(texte.split(QLatin1Char('\n')));
}

QStringList LignesUtf8(const QByteArray& octets, int debut) {
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    QStringList lignes;
    // Bytes are split at '\n' before decoding, and each line gets its own converter state. A bad
    // sequence, or one cut off at the line's end (remainingChars), is therefore reported at the
    // exact line. That line number is the list size after the append, which is 1-based.
    for (const QByteArray& brute : octets.mid(debut).split('\n')) {
        QTextCodec::ConverterState etat(QTextCodec::IgnoreHeader);
        lignes.append(utf8->toUnicode(brute.constData(), brute.size(), &etat));
        if (etat.invalidChars > 0 || etat.remainingChars > 0)
            throw Echec{static_cast<int>(lignes.size()), QStringLiteral("texte UTF-8 invalide")};
    }
    return SansFinsDeLigne(lignes);
}

QStringList Lignes(const QByteArray& octets) {
    // FF FE is tested before the three-byte UTF-8 mark; bytes with no mark are read as UTF-8.
    if (octets.startsWith("\xFF\xFE"))
        return LignesUtf16(octets);
    if (octets.startsWith("\xFE\xFF"))
        throw Echec{1, QStringLiteral("UTF-16 gros-boutiste non pris en charge")};
    if (octets.startsWith("\xEF\xBB\xBF"))
        return LignesUtf8(octets, 3);
    return LignesUtf8(octets, 0);
}

// --- Reading -------------------------------------------------------------------

class Lecteur {
public:
    // These are references, not copies, so the lines, name and tree must outlive the reader. In
    // Lis all of them live until the end of the same full expression.
    Lecteur(const QStringList& lignes_, const QString& nomRacine_, CleRegistre& racine_)
        : lignes(lignes_), nomRacine(nomRacine_), racine(racine_) {}

    void LisTout() {
        for (int i = 0; i < lignes.size(); ++i) {
            // A NUL anywhere is refused before the header is even looked at.
            if (lignes[i].contains(QChar(0)))
                throw Echec{i + 1, QStringLiteral("caractère nul dans la ligne")};
        }
        const QString entete = SansBlancsAFin(lignes.value(0));
        if (entete != kEntete && entete != kEnteteAncien)
            throw Echec{1, QStringLiteral("en-tête « %1 » attendu").arg(kEntete)};
        // `index` is a member because AvecLignesSuivantes advances it over continuation lines, so
        // this loop never reads them again as lines of their own.
        for (index = 1; index < lignes.size(); ++index)
            LisLigne();
    }

private:
    // A value that goes on over several lines is reported at its first line.
    [[noreturn]] void Refuse(const QString& raison) const { throw Echec{numero, raison}; }

    void LisLigne() {
        numero = index + 1;
        const QString& ligne = lignes[index];
        // A comment is only a ';' in the first column. A non-blank line that starts with a blank
        // falls through to "ligne incomprise".
        if (SansBlancsAFin(ligne).isEmpty() || ligne.startsWith(QLatin1Char(';')))
            return;
        if (ligne.startsWith(QLatin1Char('[')))
            LisSection(SansBlancsAFin(ligne));
        else if (ligne.startsWith(QLatin1Char('"')) || ligne.startsWith(QLatin1Char('@')))
            LisValeur(ligne);
        else
            Refuse(QStringLiteral("ligne incomprise"));
    }

    void LisSection(const QString& ligne) {
        if (ligne.size() < 2 || !ligne.endsWith(QLatin1Char(']')))
            Refuse(QStringLiteral("section sans « ] » final"));
        // "[Root\Software\X]" gives "Root", "Software", "X". The first must equal nomRacine
        // ignoring case and is then dropped.
        const QString chemin = ligne.mid(1, ligne.size() - 2);
        if (chemin.startsWith(QLatin1Char('-')))
            Refuse(QStringLiteral("une suppression de clé n’a pas sa place dans une ruche"));
        QStringList composants = chemin.split(QLatin1Char('\\'));
        if (composants.first().compare(nomRacine, Qt::CaseInsensitive) != 0)
            Refuse(QStringLiteral("clé hors de la ruche %1 : %2").arg(nomRacine, composants.first()));
        composants.removeFirst();
        // A trailing or doubled backslash, as in "[Root\A\]", leaves an empty component and is
        // refused.
        if (composants.contains(QString()))
            Refuse(QStringLiteral("nom de clé vide dans « %1 »").arg(chemin));
        if (composants.size() > CleRegistre::kProfondeurMaximale)
            Refuse(QStringLiteral("clé à plus de %1 niveaux").arg(CleRegistre::kProfondeurMaximale));
        // Values that follow are stored under this key until the next section line.
        courante = &racine.CreeChemin(composants);
    }

    void LisValeur(const QString& ligne) {
        if (courante == nullptr)
            Refuse(QStringLiteral("valeur hors de toute section"));
        int position = 0;
        QString nom;
        // '@' names the default value, whose name is empty; that is also how AjouteValeur writes
        // an empty name.
        if (ligne.startsWith(QLatin1Char('@')))
            position = 1;
        else
            nom = LisTexteEntreGuillemets(ligne, position);
        while (position < ligne.size() && EstBlanc(ligne[position]))
            ++position;
        if (position >= ligne.size() || ligne[position] != QLatin1Char('='))
            Refuse(QStringLiteral("« = » attendu après le nom de la valeur"));
        ++position;
        while (position < ligne.size() && EstBlanc(ligne[position]))
            ++position;
        QString donnee = ligne.mid(position);
        // Only hex data can go on over several lines; quoted texts and dwords must fit on one.
        if (donnee.startsWith(QLatin1String("hex"), Qt::CaseInsensitive))
            donnee = AvecLignesSuivantes(donnee);
        LisDonnee(nom, donnee);
    }

    // Hex data that ends with a backslash goes on at the next line.
    QString AvecLignesSuivantes(QString donnee) {
        // "hex:01,02,\" followed by the line "  03" becomes "hex:01,02,03". Continuation lines are
        // trimmed, and `numero` keeps the first line's number.
        for (donnee = SansBlancsAFin(donnee); donnee.endsWith(QLatin1Char('\\'));
             donnee = SansBlancsAFin(donnee)) {
            donnee.chop(1);
            if (index + 1 >= lignes.size())
                Refuse(QStringLiteral("valeur hexadécimale coupée en fin de fichier"));
            donnee += lignes[++index].trimmed();
        }
        return donnee;
    }

    QString LisTexteEntreGuillemets(const QString& ligne, int& position) const {
        QString texte;
        // `position` starts on the opening quote and is left just past the closing one. A
        // backslash at the end of the line breaks out of the loop and ends as a missing closing
        // quote.
        for (++position; position < ligne.size(); ++position) {
            const QChar c = ligne[position];
            if (c == QLatin1Char('"')) {
                ++position;
                return texte;
            }
            if (c == QLatin1Char('\\')) {
                if (++position >= ligne.size())
                    break;
                const QChar suivant = ligne[position];
                if (suivant != QLatin1Char('\\') && suivant != QLatin1Char('"'))
                    Refuse(QStringLiteral("séquence d’échappement inconnue « \\%1 »").arg(suivant));
                texte += suivant;
                continue;
            }
            texte += c;
        }
        Refuse(QStringLiteral("guillemet fermant manquant"));
    }

    void LisDonnee(const QString& nom, const QString& donnee) {
        if (donnee.startsWith(QLatin1Char('"'))) {
            int position = 0;
            const QString texte = LisTexteEntreGuillemets(donnee, position);
            if (!SansBlancsAFin(donnee.mid(position)).isEmpty())
                Refuse(QStringLiteral("texte inattendu après la valeur"));
            // The stored string gets a two-byte zero terminator. TexteNet requires exactly this
            // ending before it writes a value back as a quoted text.
            courante->MetsValeur(nom, REG_SZ, Utf16::VersOctets(texte) + QByteArray(2, '\0'));
        } else if (donnee.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            courante->MetsValeur(nom, REG_DWORD, LisDword(donnee.mid(6).trimmed()));
        } else if (donnee.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
            courante->MetsValeur(nom, REG_BINARY, LisOctets(donnee.mid(4)));
        } else if (donnee.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
            // With "hex(7):41,00", the type is "7" and the bytes start after "):". When no "):" is
            // found, the type is empty and is refused.
            const int fin = donnee.indexOf(QLatin1String("):"));
            const QString type = fin < 0 ? QString() : donnee.mid(4, fin - 4);
            if (!EstHexa(type) || type.size() > 8)
                Refuse(QStringLiteral("type hex(…) invalide"));
            courante->MetsValeur(nom, type.toUInt(nullptr, 16), LisOctets(donnee.mid(fin + 2)));
        } else if (donnee.trimmed() == QLatin1String("-")) {
            Refuse(QStringLiteral("une suppression de valeur n’a pas sa place dans une ruche"));
        } else {
            Refuse(QStringLiteral("type de valeur inconnu"));
        }
    }

    QByteArray LisDword(const QString& chiffres) const {
        if (!EstHexa(chiffres) || chiffres.size() > 8)
            Refuse(QStringLiteral("valeur dword invalide « %1 »").arg(chiffres));
        QByteArray octets(4, '\0');
        // "0000002a" is stored as the bytes 2a 00 00 00.
        qToLittleEndian<quint32>(chiffres.toUInt(nullptr, 16), octets.data());
        return octets;
    }

    QByteArray LisOctets(const QString& liste) const {
        QByteArray octets;
        // "hex:" followed by nothing, or only blanks, is a value of zero bytes.
        if (liste.trimmed().isEmpty())
            return octets;
        for (const QString& morceau : liste.split(QLatin1Char(','))) {
            const QString chiffres = morceau.trimmed();
            // Both "01,,02" and a trailing comma as in "01," leave an empty piece. Each piece must
            // be exactly two hex digits.
            if (chiffres.isEmpty())
                Refuse(QStringLiteral("octet manquant dans les données hexadécimales"));
            if (chiffres.size() != 2 || !EstHexa(chiffres))
                Refuse(QStringLiteral("octet hexadécimal invalide « %1 »").arg(chiffres));
            octets.append(static_cast<char>(chiffres.toUInt(nullptr, 16)));
        }
        return octets;
    }

    const QStringList& lignes;
    const QString& nomRacine;
    CleRegistre& racine;
    // Stays null until the first section line, so a value line before any section is refused.
    CleRegistre* courante = nullptr;
    int index = 0;
    int numero = 1;
};

// --- Writing -------------------------------------------------------------------
// The text is built in one buffer: a 6 MB hive made of small pieces would
// otherwise spend most of its writing time on temporary strings.

void AjouteEchappe(QString& texte, const QChar* unites, int nombre) {
    // Runs of ordinary characters are appended in one call each. `debut` is set to the special
    // character itself, so that character opens the next run after its backslash: a"b becomes
    // a\"b.
    int debut = 0;
    for (int i = 0; i < nombre; ++i) {
        if (unites[i] != QLatin1Char('\\') && unites[i] != QLatin1Char('"'))
            continue;
        texte.append(unites + debut, i - debut);
        texte += QLatin1Char('\\');
        debut = i;
    }
    texte.append(unites + debut, nombre - debut);
}

// The text of a REG_SZ that reads back from a quoted text with the same bytes.
bool TexteNet(const QByteArray& octets, QString& texte) {
    // Needs an even length of at least 2 ending in two zero bytes, and a text without CR, LF or
    // NUL. Anything else is written as hex(…) instead, so reading it back gives the same bytes.
    if (octets.size() < 2 || octets.size() % 2 != 0 || !octets.endsWith(QByteArray(2, '\0')))
        return false;
    texte = Utf16::DepuisOctets(QByteArray::fromRawData(octets.constData(), octets.size() - 2));
    return NomEcrivable(texte);
}

void AjouteHexa(QString& texte, quint32 nombre, int chiffres) {
    static const char kChiffres[] = "0123456789abcdef";
    // Writes exactly `chiffres` lowercase digits with leading zeros: 0x2a with 8 digits gives
    // "0000002a".
    for (int decalage = 4 * (chiffres - 1); decalage >= 0; decalage -= 4)
        texte += QLatin1Char(kChiffres[(nombre >> decalage) & 0xF]);
}

// Bytes as "xx,xx,…", the line broken with a backslash before it would pass
// the width; `colonne` is where the bytes start on their line.
void AjouteOctetsHexa(QString& texte, int colonne, const QByteArray& octets) {
    for (int i = 0; i < octets.size(); ++i) {
        // Every byte but the last takes three columns ("xx,") and the last takes two. A byte that
        // would pass column 79 first gets "\", a CRLF and a two-space indent, and counting
        // restarts at 2.
        const bool dernier = i + 1 == octets.size();
        const int largeur = dernier ? 2 : 3;
        if (colonne + largeur > kLargeurHexa) {
            texte += QLatin1String("\\\r\n  ");
            colonne = 2;
        }
        AjouteHexa(texte, static_cast<unsigned char>(octets[i]), 2);
        if (!dernier)
            texte += QLatin1Char(',');
        colonne += largeur;
    }
}

void AjouteValeur(QString& texte, const ValeurRegistre& valeur) {
    // The column is measured from the start of this value's line, so the name and prefix count.
    // `"ab"=hex:` takes 9 columns before the first byte.
    const int debutLigne = texte.size();
    if (valeur.nom.isEmpty()) {
        texte += QLatin1String("@=");
    } else {
        texte += QLatin1Char('"');
        AjouteEchappe(texte, valeur.nom.constData(), valeur.nom.size());
        texte += QLatin1String("\"=");
    }
    QString net;
    if (valeur.type == REG_SZ && TexteNet(valeur.octets, net)) {
        texte += QLatin1Char('"');
        AjouteEchappe(texte, net.constData(), net.size());
        texte += QLatin1Char('"');
    } else if (valeur.type == REG_DWORD && valeur.octets.size() == 4) {
        texte += QLatin1String("dword:");
        AjouteHexa(texte, qFromLittleEndian<quint32>(valeur.octets.constData()), 8);
    } else {
        if (valeur.type == REG_BINARY)
            texte += QLatin1String("hex:");
        else
            texte += QLatin1String("hex(") + QString::number(valeur.type, 16) + QLatin1String("):");
        AjouteOctetsHexa(texte, texte.size() - debutLigne, valeur.octets);
    }
    texte += QLatin1String("\r\n");
}

// `chemin` is the key's full name; it is lengthened for each sub-key and given back as it was.
void EcrisCle(const CleRegistre& cle, QString& chemin, QString& texte) {
    texte += QLatin1Char('[');
    texte += chemin;
    texte += QLatin1String("]\r\n");
    for (const ValeurRegistre& valeur : cle.Valeurs())
        AjouteValeur(texte, valeur);
    // A blank line ends each key's values; the reader skips it as a blank line.
    texte += QLatin1String("\r\n");
    const int longueur = chemin.size();
    for (const CleRegistre& sousCle : cle.SousCles()) {
        chemin += QLatin1Char('\\');
        chemin += sousCle.Nom();
        EcrisCle(sousCle, chemin, texte);
        // Restoring the length undoes this sub-key's "\name" before the next sibling. With "Root"
        // and sub-key "A", the section is "[Root\A]", and "Root" is then given back.
        chemin.truncate(longueur);
    }
}

} // namespace

bool Lis(const QByteArray& octets, const QString& nomRacine, CleRegistre& racine, ErreurLecture& erreur) {
    // Reading goes into a fresh tree with the root's name. The caller's tree changes only when the
    // whole file has been read without error.
    CleRegistre lue(racine.Nom());
    try {
        // Every hive written holds its header: an empty file is a write that never finished.
        if (octets.isEmpty())
            throw Echec{1, QStringLiteral("fichier vide, sans l’en-tête « %1 »").arg(kEntete)};
        Lecteur(Lignes(octets), nomRacine, lue).LisTout();
    } catch (const Echec& echec) {
        erreur = ErreurLecture{echec.ligne, echec.raison};
        return false;
    }
    racine = std::move(lue);
    return true;
}

QByteArray Ecris(const CleRegistre& racine, const QString& nomRacine) {
    QString texte = kEntete + QLatin1String("\r\n\r\n");
    QString chemin = nomRacine;
    EcrisCle(racine, chemin, texte);
    // Written as UTF-16 behind FF FE, the mark that Lignes reads as little-endian.
    return QByteArray("\xFF\xFE") + Utf16::VersOctets(texte);
}

bool NomEcrivable(const QString& nom) {
    // CR or LF would end the line early on reading, and a NUL is refused by LisTout.
    return !nom.contains(QLatin1Char('\r')) && !nom.contains(QLatin1Char('\n')) && !nom.contains(QChar(0));
}

} // namespace FormatRegedit
