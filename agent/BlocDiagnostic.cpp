/*
 * Turns what an integration writes into a diagnostic object into a block of plain strings. Releve
 * has the integration fill the object, classes the block by whether its version is undefined, then
 * copies names, properties and lines as QStrings for both printers.
 */
#include "BlocDiagnostic.h"

#include "Impression.h"
#include "TexteAgent.h"

namespace {

QString TexteLigne(const LigneDiagnostic& ligne) {
    UniChaine texte = ligne.texte;
    // An empty secondary text adds nothing. Otherwise it follows the main text after DeuxPoints(),
    // and trailing line feeds are removed.
    if (!ligne.texteSecondaire.EstVide())
        texte += UniChaine(DeuxPoints()) + ligne.texteSecondaire;
    return Impression::SansFinDeLigne(texte).DonneQString();
}

} // namespace

BlocDiagnostic BlocDiagnostic::Releve(IIntegrationLogiciel& integration, DiagnosticDeBase& diagnostic) {
    integration.DonneDiagnostic(diagnostic);
    BlocDiagnostic bloc;
    // An undefined version makes the block installed software, and any other integration makes it
    // a connector.
    bloc.genre = integration.EstVersionIndefinie() ? LogicielInstalle : Connecteur;
    bloc.nom = integration.DonneNomAffichage().DonneQString();
    bloc.application = integration.DonneNomApplication().DonneQString();
    bloc.identifiant = integration.DonneIdentifiant().DonneQString();
    for (const auto& [libelle, valeur] : diagnostic.proprietes)
        bloc.proprietes.emplace_back(libelle.DonneQString(), valeur.DonneQString());
    for (const LigneDiagnostic& ligne : diagnostic.lignes)
        bloc.lignes.push_back(TexteLigne(ligne));
    return bloc;
}

// A fixed code that does not depend on the language, unlike Titre.
const char* BlocDiagnostic::Code() const {
    return genre == LogicielInstalle ? "installed-software" : "connector";
}

QString BlocDiagnostic::Titre() const {
    return genre == LogicielInstalle ? TexteAgent("le logiciel installé, quelle que soit sa version")
                                     : TexteAgent("le connecteur, pour les versions prises en charge");
}
