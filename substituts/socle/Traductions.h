#pragma once
// Translations: gettext catalogues compiled into a module as Qt resources, loaded
// by Boost.Locale from memory into the module's table of catalogues.

#include "UniChaine.h"

#include <functional>
#include <locale>
#include <utility>

enum DLocale { DLocaleAucune = 0, DLocaleFrancais = 1, DLocaleAnglaisCanada = 2, DLocaleAnglais = 3 };

// One loaded catalogue: the locale that carries it and its name ("fr", "en_CA", "en").
using EntreeCatalogue = std::pair<std::locale*, UniChaine>;
constexpr int kNombreEntreesCatalogues = 5;

// Loads the gettext catalogue at the resource path (":/...") into the first free
// entry of `table` (kNombreEntreesCatalogues entries). A catalogue already there
// for the same language is kept unless `remplacer`. False when the resource is
// missing or is not a catalogue, or when the table is full; the entries are owned
// by the toolkit and live until the process ends.
bool InitLocaleAvecQRC(EntreeCatalogue** table, const UniChaine& cheminRessource, DLocale locale,
                       bool remplacer = false);

// Registers a loader that the toolkit calls when it (re)builds its translations:
// the first time a catalogue is asked for, then on each Traductions::Reconstruis.
// The answer identifies the loader for RetirerDesDomainesDeTraduction, which a
// module calls before it is unloaded.
int AjouterAuxDomainesDeTraduction(std::function<void()> chargeur);
void RetirerDesDomainesDeTraduction(int identifiant);

namespace Traductions {

// The agent's language, a DLocale value: the one imposed on this process, else
// the machine's setting (French when the machine sets none).
int DonneLanguePourApplicationCourante();

// For this process only, whatever the machine's settings say: what the agent
// chose for one command reaches the module without being stored. DLocaleAucune
// gives the machine's setting back.
void ImposeLangue(int langue);

// The user's language as the system gives it, standing in for Windows' user
// interface language: the first of LC_ALL, LC_MESSAGES and LANG that is set.
// "fr…" is French, "en_CA…" Canadian English, any other language English;
// DLocaleAucune when none is set or it names no language ("C", "POSIX").
int LangueDuSysteme();

// The catalogue of the agent's language in `table`, or null when it is not loaded;
// with `secoursAnglais`, the English catalogue stands in for a missing one.
std::locale* DonneLocalePourApplicationCourante(EntreeCatalogue** table, bool secoursAnglais = false);

// Calls every registered loader again.
void Reconstruis();

} // namespace Traductions

// The text in the catalogue's language; the French text itself when the catalogue
// is null or does not hold it.
UniChaine _Tr(const std::locale* catalogue, const char* texteFrancais, const char* contexte = nullptr);
