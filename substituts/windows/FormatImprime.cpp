/*
 * Expands a printf-style pattern against a list of typed arguments. FormatImprime walks the
 * pattern one character at a time: plain characters are copied, "%%" gives one '%', and every
 * other '%' starts a directive. LisDirective reads the directive's flags and width, Convertis
 * turns the next argument into text, and Aligne pads that text to the width. Arguments are used in
 * order, and their count must match the directives exactly. Every refusal goes through Refuse,
 * which throws std::invalid_argument with the pattern quoted in the message.
 */
#include "FormatImprime.h"

#include <cstdint>
#include <stdexcept>

namespace {

// Only '-', '0' and the width change the output. The flags '+', ' ' and '#' and the length
// modifiers are read past and have no effect.
struct Directive {
    bool gauche = false;
    bool zeros = false;
    int largeur = 0;
    QChar conversion;
};

[[noreturn]] void Refuse(const QString& modele, const char* raison) {
    throw std::invalid_argument(std::string("Format \"") + modele.toStdString() + "\" : " + raison);
}

// Reads flags, width and length modifiers after a '%'; leaves `i` on the conversion letter.
Directive LisDirective(const QString& modele, int& i) {
    // With "%-08x", the first loop reads '-' and '0', the second reads width 8, and `i` stops on
    // 'x'.
    Directive d;
    for (; i < modele.size(); ++i) {
        const QChar c = modele[i];
        if (c == QLatin1Char('-'))
            d.gauche = true;
        else if (c == QLatin1Char('0'))
            d.zeros = true;
        else if (c != QLatin1Char('+') && c != QLatin1Char(' ') && c != QLatin1Char('#'))
            break;
    }
    for (; i < modele.size() && modele[i].isDigit(); ++i)
        d.largeur = d.largeur * 10 + modele[i].digitValue();
    // "I64", then any of l, h, z, j, t, are skipped. So "%lld" and "%I64d" both reach the 'd'.
    if (modele.midRef(i).startsWith(QLatin1String("I64")))
        i += 3;
    while (i < modele.size() && QStringLiteral("lhzjt").contains(modele[i]))
        ++i;
    // A pattern ending in '%' reaches this line with nothing left after it, so it is refused here.
    if (i >= modele.size())
        Refuse(modele, "directive incomplète");
    d.conversion = modele[i];
    return d;
}

QString Convertis(const QString& modele, const Directive& d, const ArgumentFormat& a) {
    const char conv = d.conversion.toLatin1();
    if (conv == 's' || conv == 'S') {
        if (!a.estTexte)
            Refuse(modele, "%s attend un texte");
        return a.texte;
    }
    if (a.estTexte)
        Refuse(modele, "une directive numérique reçoit un texte");
    switch (conv) {
    case 'd':
    case 'i':
        return QString::number(a.entier);
    case 'u':
        // The signed value is reinterpreted, so -1 shows as 18446744073709551615.
        return QString::number(static_cast<unsigned long long>(a.entier));
    case 'x':
    case 'X': {
        // A value of a 32-bit type shows its 32 bits, as printf does.
        unsigned long long n = static_cast<unsigned long long>(a.entier);
        // -1 passed as an int becomes "ffffffff". A signed value below INT32_MIN keeps all 64
        // bits, and an unsigned value is never masked.
        if (!a.nonSigne && a.entier < 0 && a.entier >= INT32_MIN)
            n &= 0xFFFFFFFFull;
        const QString s = QString::number(n, 16);
        return conv == 'X' ? s.toUpper() : s;
    }
    case 'c':
        return QString(QChar(static_cast<char16_t>(a.entier)));
    default:
        Refuse(modele, "conversion inconnue");
    }
}

QString Aligne(const Directive& d, QString valeur) {
    if (valeur.size() >= d.largeur)
        return valeur;
    const int manque = d.largeur - valeur.size();
    if (d.gauche)
        return valeur + QString(manque, QLatin1Char(' '));
    // Zeros go after a leading minus sign: "%05d" with -42 gives "-42", 2 short of the width, and
    // becomes "-0042". Text is padded with spaces instead.
    if (d.zeros && d.conversion != QLatin1Char('s')) {
        const int signe = valeur.startsWith(QLatin1Char('-')) ? 1 : 0;
        return valeur.insert(signe, QString(manque, QLatin1Char('0')));
    }
    return QString(manque, QLatin1Char(' ')) + valeur;
}

} // namespace

QString FormatImprime(const QString& modele, const std::vector<ArgumentFormat>& arguments) {
    QString resultat;
    size_t suivant = 0;
    for (int i = 0; i < modele.size(); ++i) {
        if (modele[i] != QLatin1Char('%')) {
            resultat += modele[i];
            continue;
        }
        ++i;
        if (i < modele.size() && modele[i] == QLatin1Char('%')) {
            resultat += QLatin1Char('%');
            continue;
        }
        const Directive d = LisDirective(modele, i);
        // `suivant` counts the arguments already used. Running out of arguments, here or at the
        // final check, throws instead of printing garbage.
        if (suivant >= arguments.size())
            Refuse(modele, "argument manquant");
        resultat += Aligne(d, Convertis(modele, d, arguments[suivant++]));
    }
    if (suivant != arguments.size())
        Refuse(modele, "trop d'arguments");
    return resultat;
}
