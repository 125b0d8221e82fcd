#pragma once
// Hive files in the format of regedit exports:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Exemple]
//   @="default value"
//   "Texte"="C:\\Program Files\\\"quoted\""
//   "Nombre"=dword:ffffffff
//   "Octets"=hex:00,0a,ff
//   "Liste"=hex(7):61,00,00,00,62,00,00,00,00,00
//
// Every key has its own section, an empty one included, so that it exists
// after reading. A REG_SZ is written as a quoted text only when its bytes are a
// clean zero-terminated UTF-16 text on one line, and a REG_DWORD as dword: only
// when it holds four bytes; anything else is written as hex(n): with its exact
// bytes, so every value reads back with the type and bytes it was stored with.
//
// Read: UTF-16LE with its byte-order mark (what regedit writes), UTF-8 with or
// without one; CR LF or LF line ends; the "REGEDIT4" header too; lines that
// begin with ";" are comments; hex data may go on over lines that end with a
// backslash. Deletion entries ("[-...]", "name"=-) belong to imports, not to a
// hive, and are refused. An empty file is an empty hive.
//
// Written: UTF-16LE with a byte-order mark and CR LF line ends, like regedit, so
// a hive can be imported, or compared with a real export, as it is. Hex lines
// wrap before column 80 with two spaces of indent.

#include "CleRegistre.h"

#include <QByteArray>
#include <QString>

namespace FormatRegedit {

// Why a text is not a hive: the first line that cannot be understood (from 1).
struct ErreurLecture {
    int ligne = 0;
    QString raison;
};

// Reads a hive whose root key is named `nomRacine` ("HKEY_CURRENT_USER") into
// `racine`. False, with the line and the reason, when the text is not such a hive
// (an empty text included: a hive always has its header).
bool Lis(const QByteArray& octets, const QString& nomRacine, CleRegistre& racine, ErreurLecture& erreur);

QByteArray Ecris(const CleRegistre& racine, const QString& nomRacine);

// Whether a key or value name can be written (a line break or a zero cannot).
bool NomEcrivable(const QString& nom);

} // namespace FormatRegedit
