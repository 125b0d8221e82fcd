/*
 * Helpers shared by the Mozilla integrations: listing a folder, reading archive members as text or
 * JSON, taking version strings from manifest.json or install.rdf texts, reading booleans from
 * extensions.json, and writing or copying a file only when its content differs. Most failures give
 * an empty string or null JSON. LisBooleenMozilla and LisTexteUtf8 throw instead.
 */
#include "FichiersMozilla.h"

#include "MembresPaquet.h"
#include "RoutinesFichier.h"
#include "RoutinesGeneralesQt.h"
#include "RoutinesRepertoire.h"
#include "ZivFichier.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cmath>
#include <sstream>
#include <stdexcept>

std::vector<UniChemin> DonneListeCheminsDossier(const UniChemin& dossier) {
    std::vector<UniChemin> chemins;
    for (const UniChaine& nom :
         RoutinesRepertoire::ListeTousLesFichiers(dossier, true, false, false, "*", false))
        chemins.push_back(dossier + nom);
    return chemins;
}

namespace {

// Null for an empty text or one that is no JSON.
nlohmann::json ParseJsonArchive(const UniChaine& texte) {
    if (texte.EstVide())
        return nullptr;
    try {
        return nlohmann::json::parse(texte.PreteCString());
    } catch (...) {
        return nullptr;
    }
}

} // namespace

UniChaine DonneContenuFichierArchive(const UniChemin& archive, const UniChaine& membre, bool filtre) {
    UniChaine texte;
    // A failed read gives an empty text, which ParseJsonArchive then turns into null.
    if (!RoutinesGeneralesQt::DonneContenuFichier(archive, membre, UniChaine::UTF8, filtre ? 1 : 0, texte))
        return UniChaine();
    return filtre ? RoutinesGeneralesQt::FiltreContenuFichierJson(texte) : texte;
}

nlohmann::json DonneJsonFichierArchive(const UniChemin& archive, const UniChaine& membre) {
    return ParseJsonArchive(DonneContenuFichierArchive(archive, membre, true));
}

UniChaine DonneVersionManifesteArchive(const UniChemin& archive) {
    return MembresPaquet::Donne(archive)->versionManifeste;
}

UniChaine VersionManifeste(const UniChaine& texteFiltre) {
    const nlohmann::json manifeste = ParseJsonArchive(texteFiltre);
    // Each test guards the next one, so a manifest that is an array, lacks "version" or holds it
    // as a number such as 2 gives empty rather than throwing.
    if (manifeste.is_object() && manifeste.contains("version") && manifeste["version"].is_string())
        return UniChaine(manifeste["version"].get<std::string>());
    return UniChaine();
}

namespace {

// RapidXML, under Boost.PropertyTree, descends one call per nested element: a
// text nested deeper than any install.rdf is refused before it is parsed.
bool ImbricationRaisonnable(const std::string& texte) {
    constexpr int kProfondeurMaximale = 256;
    int profondeur = 0;
    // Depth is counted by tags: an opening tag adds one and a closing tag takes one away, while <?
    // and <! tags and self-closing tags ending in /> leave it unchanged. For example, <a><b/></a>
    // goes to 1, stays at 1, then returns to 0. A '<' with no later '>', or an empty '<>', ends
    // the scan and the text is accepted.
    for (std::size_t debut = texte.find('<'); debut != std::string::npos;
         debut = texte.find('<', debut + 1)) {
        const std::size_t fin = texte.find('>', debut);
        if (fin == std::string::npos || fin == debut + 1)
            break;
        const char premier = texte[debut + 1];
        if (premier == '/')
            --profondeur;
        else if (premier != '?' && premier != '!' && texte[fin - 1] != '/' &&
                 ++profondeur > kProfondeurMaximale)
            return false;
    }
    return true;
}

} // namespace

UniChaine DonneVersionRdf(const std::string& texteUtf8) {
    if (!ImbricationRaisonnable(texteUtf8))
        return UniChaine();
    try {
        std::istringstream flux(texteUtf8);
        boost::property_tree::ptree arbre;
        boost::property_tree::read_xml(flux, arbre);
        // get throws when the path is absent, so a missing element falls into the catch and gives
        // empty.
        return UniChaine(arbre.get<std::string>("RDF.Description.em:version"));
    } catch (...) {
        return UniChaine();
    }
}

bool LisBooleenMozilla(const nlohmann::json& objet, const char* cle) {
    const auto valeur = objet.find(cle);
    if (valeur == objet.end())
        return false;
    // A float is truncated toward zero first, so 0.7 reads false and -1.5 reads true; an integer
    // is compared with zero directly.
    if (valeur->is_number_float())
        return std::trunc(valeur->get<double>()) != 0.0;
    if (valeur->is_number())
        return valeur->get<std::int64_t>() != 0;
    return valeur->get<bool>(); // throws for any other type
}

bool EcrisSiDifferent(const UniChemin& cible, const QByteArray& octets) {
    RoutinesFichier::EmpreinteFichier empreinte;
    QByteArray enPlace;
    // Sizes are compared first, so a file of another length is rewritten without being read; only
    // a file of the same size is read and compared byte for byte.
    if (RoutinesFichier::DonneEmpreinte(cible, empreinte) && empreinte.taille == octets.size() &&
        RoutinesFichier::LisOctets(cible, enPlace) && enPlace == octets)
        return true;
    return RoutinesFichier::EcrisOctets(cible, octets);
}

bool CopieSiDifferente(const UniChemin& source, const UniChemin& cible) {
    QByteArray octets;
    return RoutinesFichier::LisOctets(source, octets) && EcrisSiDifferent(cible, octets);
}

std::string LisTexteUtf8(const UniChemin& fichier) {
    ziv::Fichier f;
    f.OuvreEnLectureSeule(fichier);
    return f.DonneToutLeTexte().PreteCString();
}
