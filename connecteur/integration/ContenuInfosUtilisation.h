#pragma once
// The usage page of an integration: its Markdown text and its table of contents.

#include "UniChaine.h"

#include <string>
#include <utility>
#include <vector>

// Title and anchor of each first heading, as UTF-8.
using SommaireInfosUtilisation = std::vector<std::pair<std::string, std::string>>;

struct ContenuInfosUtilisation {
    UniChaine texte;
    SommaireInfosUtilisation sommaire;
};
