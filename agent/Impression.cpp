#include "Impression.h"

#include "TexteAgent.h"

#include <QRegularExpression>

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

Impression::Impression(std::ostream& sortie_) : sortie(sortie_) {}

void Impression::Titre(IIntegrationLogiciel& integration) {
    sortie << integration.DonneNomAffichage() << " (" << integration.DonneIdentifiant() << ")\n";
}

void Impression::Propriete(const UniChaine& libelle, const UniChaine& valeur) {
    sortie << Marge(UniChaine("  ") + libelle + UniChaine(DeuxPoints()) + valeur, "    ", false) << '\n';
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
    const auto& directives = instruction.directivesCourantes;
    if (directives.empty())
        sortie << "  Aucune instruction pour cette étape ; le journal en dit plus : vireline-agent journal "
                  "--derniere-execution\n";
    const std::size_t premiere =
        instruction.directiveCourante < directives.size() ? instruction.directiveCourante : 0;
    for (std::size_t i = 0; i < directives.size(); ++i) {
        const auto& directive = directives[(premiere + i) % directives.size()];
        if (directive)
            sortie << Marge(SansFinDeLigne(MarkdownEnTexte(directive->texte)), "  | ", true) << '\n';
    }
    sortie << "  Boutons :";
    for (const auto& action : {instruction.actionPrincipale, instruction.actionIgnorer}) {
        if (action)
            sortie << " [" << action->libelle << ']';
    }
    sortie << '\n';
}

void Impression::Diagnostic(IIntegrationLogiciel& integration, const DiagnosticDeBase& diagnostic) {
    Titre(integration);
    for (const auto& [libelle, valeur] : diagnostic.proprietes)
        Propriete(libelle, valeur);
    for (const LigneDiagnostic& ligne : diagnostic.lignes) {
        UniChaine texte = ligne.texte;
        if (!ligne.texteSecondaire.EstVide())
            texte += UniChaine(DeuxPoints()) + ligne.texteSecondaire;
        sortie << Marge(SansFinDeLigne(texte), "  ", true) << '\n';
    }
}

void Impression::Utilisation(const ContenuInfosUtilisation& contenu) {
    sortie << "Sommaire :\n";
    for (const auto& [titre, ancre] : contenu.sommaire)
        sortie << "  - " << titre << " (#" << ancre << ")\n";
    sortie << '\n' << MarkdownEnTexte(contenu.texte) << '\n';
}

UniChaine Impression::MarkdownEnTexte(const UniChaine& markdown) {
    static const QRegularExpression image(QStringLiteral("!\\[([^\\]]*)\\]\\(\\s*([^)\\s]*)[^)]*\\)"));
    const QString source = markdown.DonneQString();
    QString texte;
    int depuis = 0;
    for (auto it = image.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch lien = it.next();
        const QString cible = lien.captured(2);
        const QString nom = cible.startsWith(QLatin1String("data:")) ? lien.captured(1) : cible;
        texte += source.mid(depuis, lien.capturedStart() - depuis) + QStringLiteral("[image : ") + nom +
                 QLatin1Char(']');
        depuis = lien.capturedEnd();
    }
    return UniChaine(texte + source.mid(depuis));
}
