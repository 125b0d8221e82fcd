#include "Impression.h"

#include "ImagesMachine.h"
#include "RenduTerminal.h"
#include "TexteAgent.h"

namespace {

// Every line after the first begins with the margin, the first one too when
// `premiere`; no line ends with spaces.
UniChaine Marge(const UniChaine& texte, const char* marge, bool premiere) {
    QString q = texte.DonneQString();
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lignes = q.split(QLatin1Char('\n'));
    for (int i = 0; i < lignes.size(); ++i) {
        if (i > 0 || premiere)
            lignes[i].prepend(QString::fromUtf8(marge));
        while (lignes[i].endsWith(QLatin1Char(' ')))
            lignes[i].chop(1);
    }
    return UniChaine(lignes.join(QLatin1Char('\n')));
}

UniChaine SansFinDeLigne(const UniChaine& texte) {
    QString q = texte.DonneQString();
    while (q.endsWith(QLatin1Char('\n')) || q.endsWith(QLatin1Char('\r')))
        q.chop(1);
    return UniChaine(q);
}

const char* OuiNon(bool valeur) {
    return valeur ? "oui" : "non";
}

} // namespace

Impression::Impression(std::ostream& sortie_, bool gras_) : sortie(sortie_), gras(gras_) {}

void Impression::Titre(IIntegrationLogiciel& integration) {
    sortie << integration.DonneNomAffichage() << " (" << integration.DonneIdentifiant() << ")\n";
}

void Impression::Propriete(const UniChaine& libelle, const UniChaine& valeur) {
    sortie << Marge(UniChaine("  ") + libelle + " : " + valeur, "    ", false) << '\n';
}

void Impression::Integration(IIntegrationLogiciel& integration) {
    Titre(integration);
    Propriete("Logiciel présent", OuiNon(integration.LogicielEstPresent()));
    Propriete("Emplacement", integration.DonneEmplacementLogiciel());
    Propriete("Version", integration.DonneVersionLogiciel());
    Propriete("Compatibilité", integration.DonneTexteCompatibilite());
    Propriete("Version du connecteur", integration.DonneVersionIntegration());
    Propriete("Version du connecteur installé", integration.DonneVersionIntegrationInstallee());
    UniChaine message;
    bool elevationRequise = false;
    const bool ajoute = integration.EstIntegrationInstallee(message, elevationRequise);
    Propriete("Connecteur ajouté",
              ajoute || message.EstVide() ? UniChaine(OuiNon(ajoute)) : UniChaine("non (") + message + ")");
    const bool abandonnee = integration.EstIntegrationAbandonnee();
    const UniChaine texteAbandon = integration.DonneTexteAbandon();
    Propriete("Intégration abandonnée", abandonnee && !texteAbandon.EstVide()
                                            ? UniChaine("oui (") + texteAbandon + ")"
                                            : UniChaine(OuiNon(abandonnee)));
}

void Impression::Instruction(const InstructionEtapeIntegration& instruction) {
    const auto directives = DirectivesMontrees(instruction);
    if (directives.empty())
        sortie << "  "
               << TexteAgent("Aucune instruction pour cette étape ; le journal en dit plus : vireline-agent "
                             "journal --derniere-execution")
                      .toStdString()
               << '\n';
    for (const auto& directive : directives)
        sortie << Marge(UniChaine(Markdown(directive->texte, directive.get())), "  | ", true) << '\n';
    sortie << "  " << TexteAgent("Boutons :").toStdString();
    for (const auto& action : {instruction.actionPrincipale, instruction.actionIgnorer}) {
        if (action)
            sortie << " [" << action->libelle << ']';
    }
    sortie << '\n';
}

std::vector<std::shared_ptr<DirectiveIntegration>>
Impression::DirectivesMontrees(const InstructionEtapeIntegration& instruction) {
    const auto& courantes = instruction.directivesCourantes;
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
    if (cible.startsWith(QLatin1String("data:")))
        return cible;
    if (directive == nullptr)
        return {};
    for (const auto& image : directive->images) {
        if (image && image->DonneNom().DonneQString() == cible)
            return QString::fromStdString(image->DonneImage().DonneRepresentationSerialisee());
    }
    return {};
}

QString Impression::Markdown(const UniChaine& texte, const DirectiveIntegration* directive) const {
    const RenduTerminal rendu(gras, [directive](const QString& cible, const QString& description) {
        const QString url = UrlImage(directive, cible);
        // An embedded image has lost its file name; its description stands for it.
        const QString nom = cible.startsWith(QLatin1String("data:")) ? description : cible;
        if (url.isEmpty())
            return TexteAgent("[image : %1]").arg(nom);
        QString erreur;
        const QString chemin = ImagesMachine::Ecris(nom, url, erreur);
        return chemin.isEmpty() ? TexteAgent("[image : %1, non écrite : %2]").arg(nom, erreur)
                                : TexteAgent("[image : %1]").arg(chemin);
    });
    return rendu.Rends(texte.DonneQString());
}

void Impression::Diagnostic(IIntegrationLogiciel& integration, const DiagnosticDeBase& diagnostic) {
    Titre(integration);
    for (const auto& [libelle, valeur] : diagnostic.proprietes)
        Propriete(libelle, valeur);
    for (const LigneDiagnostic& ligne : diagnostic.lignes) {
        UniChaine texte = ligne.texte;
        if (!ligne.texteSecondaire.EstVide())
            texte += UniChaine(" : ") + ligne.texteSecondaire;
        sortie << Marge(SansFinDeLigne(texte), "  ", true) << '\n';
    }
}

void Impression::Utilisation(const ContenuInfosUtilisation& contenu) {
    sortie << TexteAgent("Sommaire :").toStdString() << '\n';
    for (const auto& entree : contenu.sommaire)
        sortie << "  - " << entree.first << '\n';
    sortie << '\n' << Markdown(contenu.texte, nullptr).toStdString() << '\n';
}
