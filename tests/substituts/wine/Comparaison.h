#pragma once
// Line-by-line comparison of what the stand-ins and Windows (Wine) give for the
// same work, with a table of the differences that are known and accepted.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Lines that may stand at the same place on each side: the stand-in's and
// Wine's (one or more, split at "\n"), with "{racine}" standing for the
// scenario's root key name.
struct DifferenceAdmise {
    const char* linux;
    const char* windows;
    const char* raison; // in a few words, for a message
};

namespace Comparaison {

// The lines of a UTF-8 text, with LF or CR LF ends.
QStringList Lignes(const QByteArray& texte);

// Each place where the sides differ and the table does not list those lines, and
// each pair of the table that never occurred: an accepted difference that is
// gone must leave the table.
QStringList Ecarts(const QStringList& linux, const QStringList& windows,
                   const std::vector<DifferenceAdmise>& admises = {}, const QString& racine = {});

} // namespace Comparaison
