#pragma once
// Registry data written by hand in tests.

#include "Utf16.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>

inline QByteArray Octets(std::initializer_list<int> liste) {
    QByteArray octets;
    for (int octet : liste)
        octets.append(static_cast<char>(octet));
    return octets;
}

// A text as the registry stores it: UTF-16LE with its terminating zero.
inline QByteArray TexteZ(const QString& texte) {
    return Utf16::VersOctets(texte) + QByteArray(2, '\0');
}
