/*
 * Prints the module's objects as indented text for a terminal, on the stream given at
 * construction. Properties go through Propriete and Marge, so a value of several lines stays under
 * its label. TexteEtat, TexteAction and TexteAFaire put an integration's state and next step into
 * words. Instructions and usage pages pass their Markdown through RenduTerminal, whose image
 * callback writes each image with ImagesMachine and prints its host path in its place.
 */
#include "Impression.h"

#include "ImagesMachine.h"
#include "RenduTerminal.h"
#include "TexteAgent.h"

namespace {

// Every line after the first begins with the margin, the first one too when
// `premiere`; no line ends with spaces.
UniChaine Marge(const UniChaine& texte, const char* marge, bool premiere) {
    QString q = texte.DonneQString();
    // CRLF is folded to LF before splitting, so a Windows line ending leaves no stray carriage
    // return at the end of a line.
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lignes = q.split(QLatin1Char('\n'));
    for (int i = 0; i < lignes.size(); ++i) {
        if (i > 0 || premiere)
            lignes[i].prepend(QString::fromUtf8(marge));
        // Trailing spaces are cut after the margin is added. So with "  | " an empty line becomes
        // "  |", and "a \r\nb" with a four-space margin that skips the first line gives "a\n
        // b".
        while (lignes[i].endsWith(QLatin1Char(' ')))
            lignes[i].chop(1);
    }
    return UniChaine(lignes.join(QLatin1Char('\n')));
}

QString TexteEtat(const EtatIntegration& etat) {
    // Ajoutee breaks out to the return after the switch, which also answers for any value not
    // listed.
    switch (etat.etat) {
    case EtatIntegration::Abandonnee:
        return TexteAgent("intégration abandonnée après une exécution interrompue");
    case EtatIntegration::Absente:
        return TexteAgent("logiciel absent de cette machine");
    case EtatIntegration::NonPriseEnCharge:
        return TexteAgent("version du logiciel non prise en charge");
    case EtatIntegration::NonAjoutee:
        return TexteAgent("connecteur non ajouté");
    case EtatIntegration::AjoutInacheve:
        return TexteAgent("ajout du connecteur à terminer (%1)").arg(etat.etapeInachevee);
    case EtatIntegration::MiseAJourDisponible:
        return TexteAgent("mise à jour du connecteur disponible");
    case EtatIntegration::Ajoutee:
        break;
    }
    return TexteAgent("connecteur ajouté");
}

// What the user types next, in words; empty when nothing is to be done.
QString TexteAction(const EtatIntegration& etat) {
    // CommandeSuivante is asked once and used in each of the four wordings. Software absent, an
    // unsupported version or a connector already added give an empty text, and the "À faire" line
    // is then left out.
    const QString commande = etat.CommandeSuivante();
    switch (etat.etat) {
    case EtatIntegration::Abandonnee:
        return TexteAgent("levez l’abandon avec « %1 »").arg(commande);
    case EtatIntegration::NonAjoutee:
        return TexteAgent("ajoutez le connecteur avec « %1 »").arg(commande);
    case EtatIntegration::AjoutInacheve:
        return TexteAgent("terminez l’ajout avec « %1 »").arg(commande);
    case EtatIntegration::MiseAJourDisponible:
        return TexteAgent("mettez à jour le connecteur avec « %1 »").arg(commande);
    default:
        return QString();
    }
}

// The add waits for the client to be closed: the user had better close it first.
QString TexteAFaire(const EtatIntegration& etat) {
    const QString action = TexteAction(etat);
    // The running client only matters when there is something to do. For a running client with
    // NonAjoutee the text reads "fermez <nom>, puis ajoutez le connecteur avec « … »".
    if (action.isEmpty() || !etat.enExecution)
        return action;
    return TexteAgent("fermez %1, puis %2").arg(etat.nom, action);
}

} // namespace

Impression::Impression(std::ostream& sortie_, bool gras_) : sortie(sortie_), gras(gras_) {}

void Impression::Titre(const QString& titre, const QString& identifiant) {
    sortie << titre.toStdString() << " (" << identifiant.toStdString() << ")\n";
}

void Impression::Propriete(const UniChaine& libelle, const UniChaine& valeur, const char* marge) {
    // The margin is put in front of the label, and Marge then indents only the following lines by
    // four spaces. A multi-line value therefore continues under its first line.
    sortie << Marge(UniChaine(marge) + libelle + UniChaine(DeuxPoints()) + valeur, "    ", false) << '\n';
}

void Impression::ProprieteSiConnue(const QString& libelle, const QString& valeur) {
    // An empty value stands for an unknown fact, and its whole line is skipped.
    if (!valeur.isEmpty())
        Propriete(libelle, valeur);
}

void Impression::Integration(const EtatIntegration& etat) {
    Titre(etat.nom, etat.identifiant);
    Propriete(TexteAgent("État"), TexteEtat(etat));
    ProprieteSiConnue(TexteAgent("À faire"), TexteAFaire(etat));
    ProprieteSiConnue(TexteAgent("Cause"), etat.texteAbandon);
    // Location and version are printed only when the software was found. Compatibility is printed
    // in every case.
    if (etat.LogicielTrouve()) {
        Propriete(TexteAgent("Emplacement"), etat.emplacement);
        Propriete(TexteAgent("Version"), etat.versionLogiciel);
    }
    Propriete(TexteAgent("Compatibilité"), etat.compatibilite);
    ProprieteSiConnue(TexteAgent("Version du connecteur"), etat.versionConnecteur);
    ProprieteSiConnue(TexteAgent("Version du connecteur installé"), etat.versionConnecteurInstalle);
}

void Impression::Instruction(const InstructionEtapeIntegration& instruction) {
    const auto directives = DirectivesMontrees(instruction);
    // With no directive to show, a pointer to the journal is printed instead, and the button line
    // still follows.
    if (directives.empty())
        sortie << "  "
               << TexteAgent("Aucune instruction pour cette étape ; le journal en dit plus : vireline-agent "
                             "journal --derniere-execution")
                      .toStdString()
               << '\n';
    for (const auto& directive : directives)
        sortie << Marge(UniChaine(Markdown(directive->texte, directive.get())), "  | ", true) << '\n';
    sortie << "  " << TexteAgent("Boutons :").toStdString();
    // A missing button, such as no ignore action, is simply left out of the line.
    for (const auto& action : {instruction.actionPrincipale, instruction.actionIgnorer}) {
        if (action)
            sortie << " [" << action->libelle << ']';
    }
    sortie << '\n';
}

std::vector<std::shared_ptr<DirectiveIntegration>>
Impression::DirectivesMontrees(const InstructionEtapeIntegration& instruction) {
    const auto& courantes = instruction.directivesCourantes;
    // An out-of-range current index falls back to the first directive. With three directives and
    // index 2, the order is 2, 0, 1, and null entries are skipped.
    const std::size_t premiere =
        instruction.directiveCourante < courantes.size() ? instruction.directiveCourante : 0;
    std::vector<std::shared_ptr<DirectiveIntegration>> montrees;
    for (std::size_t i = 0; i < courantes.size(); ++i) {
        if (const auto& directive = courantes[(premiere + i) % courantes.size()])
            montrees.push_back(directive);
    }
    return montrees;
}

QString Impression::UrlImage(const DirectiveIntegration* directive, const QString& cible) {
    // A data URL is returned as it is, without needing the directive.
    if (cible.startsWith(QLatin1String("data:")))
        return cible;
    if (directive == nullptr)
        return {};
    // The first image of the directive whose name matches the target gives its serialised
    // representation. Ecris refuses it unless it starts with the PNG data header.
    for (const auto& image : directive->images) {
        if (image && image->DonneNom().DonneQString() == cible)
            return QString::fromStdString(image->DonneImage().DonneRepresentationSerialisee());
    }
    return {};
}

QString Impression::Markdown(const UniChaine& texte, const DirectiveIntegration* directive) const {
    const RenduTerminal rendu(gras, [directive](const QString& cible, const QString& description) {
        // Each image found in the Markdown is replaced in the rendered text by whatever this
        // callback returns.
        const QString url = UrlImage(directive, cible);
        // An embedded image has lost its file name; its description stands for it.
        const QString nom = cible.startsWith(QLatin1String("data:")) ? description : cible;
        // Without a URL nothing is written, and only the bracketed name is shown.
        if (url.isEmpty())
            return TexteAgent("[image : %1]").arg(nom);
        QString erreur;
        const QString chemin = ImagesMachine::Ecris(nom, url, erreur);
        // A write failure is shown inline with its reason rather than thrown, so the rest of the
        // text is still printed.
        return chemin.isEmpty() ? TexteAgent("[image : %1, non écrite : %2]").arg(nom, erreur)
                                : TexteAgent("[image : %1]").arg(chemin);
    });
    return rendu.Rends(texte.DonneQString());
}

void Impression::Diagnostic(const BlocDiagnostic& bloc) {
    // The title reads "name: block title (identifier)".
    Titre(bloc.nom + DeuxPoints() + bloc.Titre(), bloc.identifiant);
    for (const auto& [libelle, valeur] : bloc.proprietes)
        Propriete(libelle, valeur);
    for (const QString& ligne : bloc.lignes)
        sortie << Marge(ligne, "  ", true) << '\n';
}

void Impression::FichiersRassembles(const QString& dossier, const QString& dossierHote) {
    // The first property has an empty margin, so it starts at column 0. The host folder keeps the
    // default two spaces and so reads as a sub-line.
    Propriete(TexteAgent("Fichiers rassemblés"), dossier, "");
    Propriete(TexteAgent("sur l’hôte"), dossierHote);
}

void Impression::Utilisation(const ContenuInfosUtilisation& contenu) {
    sortie << TexteAgent("Sommaire :").toStdString() << '\n';
    // Only the first member of each entry in the table of contents is printed.
    for (const auto& entree : contenu.sommaire)
        sortie << "  - " << entree.first << '\n';
    // With no directive, only images already given as data URLs can be written; a named image
    // shows as "[image : nom]".
    sortie << '\n' << Markdown(contenu.texte, nullptr).toStdString() << '\n';
}

UniChaine Impression::SansFinDeLigne(const UniChaine& texte) {
    QString q = texte.DonneQString();
    // Carriage returns and line feeds are cut in any mix, so "x\r\n\n" becomes "x".
    while (q.endsWith(QLatin1Char('\n')) || q.endsWith(QLatin1Char('\r')))
        q.chop(1);
    return UniChaine(q);
}
