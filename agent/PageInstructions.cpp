/*
 * Accumulates one HTML section per step in `sections`, then wraps them in a full page under a
 * translated title. Ajoute escapes the step label, renders each shown directive from Markdown,
 * then lists the step's buttons. Html can be called at any time and reflects only the steps added
 * so far.
 */
#include "PageInstructions.h"

#include "DocumentHtml.h"
#include "Impression.h"
#include "TexteAgent.h"

#include <cmark.h>

PageInstructions::PageInstructions(const QString& application_) : application(application_) {}

void PageInstructions::Ajoute(const QString& etape, const InstructionEtapeIntegration& instruction) {
    sections += "<section>\n<h2>" + DocumentHtml::Echappe(etape.toStdString()) + "</h2>\n";
    // Only the directives that Impression::DirectivesMontrees returns appear, in its order.
    for (const auto& directive : Impression::DirectivesMontrees(instruction))
        sections += Directive(*directive);
    sections += Boutons(instruction) + "</section>\n";
}

std::string PageInstructions::Html() const {
    const QString titre = TexteAgent("Connecteur %1 — instructions").arg(application);
    return DocumentHtml::Page(titre, "<header>\n<h1>" + DocumentHtml::Echappe(titre.toStdString()) +
                                         "</h1>\n</header>\n<main>\n" + sections + "</main>\n");
}

std::string PageInstructions::Directive(const DirectiveIntegration& directive) {
    return DocumentHtml::Markdown(directive.texte.PreteCString(), [&](cmark_node* document) {
        // The images are named by their file; the page carries them within.
        for (cmark_node* image : DocumentHtml::Noeuds(document, CMARK_NODE_IMAGE)) {
            const std::string url =
                Impression::UrlImage(&directive, QString::fromUtf8(cmark_node_get_url(image))).toStdString();
            if (!url.empty())
                cmark_node_set_url(image, url.c_str());
        }
    });
}

std::string PageInstructions::Boutons(const InstructionEtapeIntegration& instruction) {
    std::string html = "<p>" + DocumentHtml::Echappe(TexteAgent("Boutons :").toStdString());
    // The main action comes before the ignore action, and an absent one is skipped. With neither,
    // the paragraph holds only the "Boutons :" label.
    for (const auto& action : {instruction.actionPrincipale, instruction.actionIgnorer}) {
        if (action)
            html += " <span class=\"bouton\">" + DocumentHtml::Echappe(action->libelle.PreteCString()) +
                    "</span>";
    }
    return html + "</p>\n";
}
