#pragma once
// printf-style formatting shared by UniChaine::Format and CStringW::Format.
// Arguments are typed: "%s" takes a text, "%d", "%i", "%u", "%x", "%X", "%c" an
// integer ("%ld", "%lld" and "%I64d" too). A directive that meets the wrong kind
// of argument, or no argument, throws std::invalid_argument naming the format.

#include <QString>
#include <string>
#include <type_traits>
#include <vector>

class ArgumentFormat {
public:
    ArgumentFormat(const QString& t) : texte(t), estTexte(true) {}
    template <typename Entier, typename = std::enable_if_t<std::is_integral_v<Entier>>>
    ArgumentFormat(Entier n) : entier(static_cast<long long>(n)), nonSigne(std::is_unsigned_v<Entier>) {}

    QString texte;
    long long entier = 0;
    bool estTexte = false;
    bool nonSigne = false;
};

QString FormatImprime(const QString& modele, const std::vector<ArgumentFormat>& arguments);
