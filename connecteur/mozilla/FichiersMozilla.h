#pragma once
// Readers of a Mozilla profile's files and of add-on packages.

#include "RoutinesFichier.h"
#include "UniChemin.h"

#include <QByteArray>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The full path of every entry of a folder, files and folders, in the toolkit's order.
std::vector<UniChemin> DonneListeCheminsDossier(const UniChemin& dossier);

// The text of one member of an archive; empty when it cannot be read. The filtered
// form is made ready for a JSON parser.
UniChaine DonneContenuFichierArchive(const UniChemin& archive, const UniChaine& membre, bool filtre);

// One member of an archive parsed as JSON; null on any failure.
nlohmann::json DonneJsonFichierArchive(const UniChemin& archive, const UniChaine& membre);

// The string "version" of a package's manifest.json; empty when there is none.
UniChaine DonneVersionManifesteArchive(const UniChemin& archive);
// The string "version" of a manifest.json text made ready for a parser.
UniChaine VersionManifeste(const UniChaine& texteFiltre);

// The text at "RDF.Description.em:version" of an install.rdf text, unchanged;
// empty when the XML cannot be read or holds no such element.
UniChaine DonneVersionRdf(const std::string& texteUtf8);

// A member of an "extensions.json" element read as a boolean: a number counts as
// true when its integer part is not zero; an absent member is false; any other
// type throws.
bool LisBooleenMozilla(const nlohmann::json& objet, const char* cle);

// Writes the bytes at `cible` unless it holds these very bytes already: a
// rewrite would change nothing but cost a write and a sync. False when the
// write fails (journaled as RoutinesFichier::EcrisOctets does).
bool EcrisSiDifferent(const UniChemin& cible, const QByteArray& octets);
// Copies a file the same way; false when the source cannot be read or the write fails.
bool CopieSiDifferente(const UniChemin& source, const UniChemin& cible);

// The whole text of a file of the machine as UTF-8; throws
// ziv::exceptions::OuvertureEchouee when it cannot be opened.
std::string LisTexteUtf8(const UniChemin& fichier);
