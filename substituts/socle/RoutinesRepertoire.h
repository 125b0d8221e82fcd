#pragma once
// Folders of the machine and the user's standard folders.

#include "UniChemin.h"

#include <vector>

namespace RoutinesRepertoire {

bool RepertoireExiste(const UniChemin& chemin);

// Names of the entries directly in `dossier` that match `motif` ("*" and "?" wildcards,
// case ignored), sorted by name ignoring case. Files always; folders when
// `avecDossiers`; with `recursif`, the entries of sub-folders too, named by their
// path relative to `dossier`; with `cheminsComplets`, full paths instead of names;
// with `seulementDossiers`, folders only. A host name that is not a Windows name
// (Machine::EstNomWindows) is left out; a link is not walked into.
std::vector<UniChaine> ListeTousLesFichiers(const UniChemin& dossier, bool avecDossiers = true,
                                            bool recursif = false, bool cheminsComplets = false,
                                            const UniChaine& motif = "*", bool seulementDossiers = false);

// Drops one trailing backslash, in place; answers the result.
UniChaine& EnleveBackslashFinRepertoire(UniChaine& chemin);

// The current user's folders: C:\Users\<user> and its AppData\Roaming. The user
// name is "Utilisateur" unless the machine's settings give another.
UniChemin DonneDossierUtilisateur();
UniChemin DonneDossierDonneesApplicationUtilisateurItinerant();

} // namespace RoutinesRepertoire
