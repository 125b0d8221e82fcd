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

QString TexteEtat(const EtatIntegration& etat) {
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
    if (action.isEmpty() || !etat.enExecution)
        return action;
    return TexteAgent("fermez %1, puis %2").arg(etat.nom, action);
}

} // namespace

Impression::Impression(std::ostream& sortie_) : sortie(sortie_) {}

void Impression::Titre(const QString& titre, const QString& identifiant) {
    sortie << titre.toStdString() << " (" << identifiant.toStdString() << ")\n";
}

void Impression::Propriete(const UniChaine& libelle, const UniChaine& valeur, const char* marge) {
    sortie << Marge(UniChaine(marge) + libelle + UniChaine(TexteAgent(" : ")) + valeur, "    ", false)
           << '\n';
}

void Impression::ProprieteSiConnue(const QString& libelle, const QString& valeur) {
    if (!valeur.isEmpty())
        Propriete(libelle, valeur);
}

void Impression::Integration(const EtatIntegration& etat) {
    Titre(etat.nom, etat.identifiant);
    Propriete(TexteAgent("État"), TexteEtat(etat));
    ProprieteSiConnue(TexteAgent("À faire"), TexteAFaire(etat));
    ProprieteSiConnue(TexteAgent("Cause"), etat.texteAbandon);
    if (etat.LogicielTrouve()) {
        Propriete(TexteAgent("Emplacement"), etat.emplacement);
        Propriete(TexteAgent("Version"), etat.versionLogiciel);
    }
    Propriete(TexteAgent("Compatibilité"), etat.compatibilite);
    ProprieteSiConnue(TexteAgent("Version du connecteur"), etat.versionConnecteur);
    ProprieteSiConnue(TexteAgent("Version du connecteur installé"), etat.versionConnecteurInstalle);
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

void Impression::Diagnostic(const BlocDiagnostic& bloc) {
    Titre(bloc.nom + TexteAgent(" : ") + bloc.Titre(), bloc.identifiant);
    for (const auto& [libelle, valeur] : bloc.proprietes)
        Propriete(libelle, valeur);
    for (const QString& ligne : bloc.lignes)
        sortie << Marge(ligne, "  ", true) << '\n';
}

void Impression::FichiersRassembles(const QString& dossier, const QString& dossierHote) {
    Propriete(TexteAgent("Fichiers rassemblés"), dossier, "");
    Propriete(TexteAgent("sur l’hôte"), dossierHote);
}

void Impression::Utilisation(const ContenuInfosUtilisation& contenu) {
    sortie << "Sommaire :\n";
    for (const auto& [titre, ancre] : contenu.sommaire)
        sortie << "  - " << titre << " (#" << ancre << ")\n";
    sortie << '\n' << MarkdownEnTexte(contenu.texte) << '\n';
}

UniChaine Impression::SansFinDeLigne(const UniChaine& texte) {
    QString q = texte.DonneQString();
    while (q.endsWith(QLatin1Char('\n')) || q.endsWith(QLatin1Char('\r')))
        q.chop(1);
    return UniChaine(q);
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
