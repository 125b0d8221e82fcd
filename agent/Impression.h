#pragma once
// What the agent prints of the module's objects, as text for a terminal; the
// Markdown of instructions and usage pages is rendered, each image shown by its
// file in the machine folder.

#include "BlocDiagnostic.h"
#include "ContenuInfosUtilisation.h"
#include "EtatIntegration.h"
#include "InstructionEtapeIntegration.h"

#include <QString>
#include <memory>
#include <ostream>
#include <vector>

class Impression {
public:
    // `gras`: the output is a terminal that shows bold.
    explicit Impression(std::ostream& sortie, bool gras = false);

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

    // The text without the line feeds that end it.
    static UniChaine SansFinDeLigne(const UniChaine& texte);
    // The selected directives of an instruction, from the one shown first.
    static std::vector<std::shared_ptr<DirectiveIntegration>>
    DirectivesMontrees(const InstructionEtapeIntegration& instruction);
    // The data URL of an image of the directive (given as a file name, or already
    // as a data URL); empty when the directive has no such image.
    static QString UrlImage(const DirectiveIntegration* directive, const QString& cible);

private:
    void Titre(const QString& titre, const QString& identifiant);
    void Propriete(const UniChaine& libelle, const UniChaine& valeur, const char* marge = "  ");
    void ProprieteSiConnue(const QString& libelle, const QString& valeur);
    // Markdown as the terminal shows it, its images written as files.
    QString Markdown(const UniChaine& texte, const DirectiveIntegration* directive) const;

    std::ostream& sortie;
    bool gras;
};
