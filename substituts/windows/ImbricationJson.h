#pragma once
// Copying, comparing or writing a parsed JSON document descends one call per
// level: a document nested deeper than any real one would exhaust the stack.
// Its nesting is measured on the text, before anything parses it.

#include <cstddef>

namespace ImbricationJson {

// Far deeper than the documents of the machine and of the mail clients.
constexpr int kProfondeurMaximale = 100;

// True when no array or object of the text lies more than `profondeurMaximale`
// levels deep (brackets inside strings do not count).
bool EstRaisonnable(const char* texte, std::size_t taille, int profondeurMaximale = kProfondeurMaximale);

} // namespace ImbricationJson
