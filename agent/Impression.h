#pragma once
// What the agent prints of the module's objects, as plain text.

#include "BlocDiagnostic.h"
#include "ContenuInfosUtilisation.h"
#include "EtatIntegration.h"
#include "InstructionEtapeIntegration.h"

#include <QString>
#include <ostream>

class Impression {
public:
    explicit Impression(std::ostream& sortie);

    std::ostream& Flux() { return sortie; }

    // The state of an integration, what to do next, then the facts that are known.
    void Integration(const EtatIntegration& etat);
    // The selected directives, from the one shown first, then the two buttons.
    void Instruction(const InstructionEtapeIntegration& instruction);
    // The kind of block, the properties as "label : value", then the lines.
    void Diagnostic(const BlocDiagnostic& bloc);
    // Where a diagnostic's files are gathered, on the machine and on the host.
    void FichiersRassembles(const QString& dossier, const QString& dossierHote);
    // The table of contents, then the text.
    void Utilisation(const ContenuInfosUtilisation& contenu);

    // Markdown with every image shown by its name: the file name of the link, or
    // its description when the image is already embedded as a data URL.
    static UniChaine MarkdownEnTexte(const UniChaine& markdown);
    // The text without the line feeds that end it.
    static UniChaine SansFinDeLigne(const UniChaine& texte);

private:
    void Titre(const QString& titre, const QString& identifiant);
    void Propriete(const UniChaine& libelle, const UniChaine& valeur, const char* marge = "  ");
    void ProprieteSiConnue(const QString& libelle, const QString& valeur);

    std::ostream& sortie;
};
