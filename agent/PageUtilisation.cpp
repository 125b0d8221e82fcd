#include "PageUtilisation.h"

#include "DocumentHtml.h"
#include "TexteAgent.h"

#include <cmark.h>
#include <vector>

namespace {

// The plain text of a heading, as its Markdown reads without the marks.
std::string TexteDe(cmark_node* titre) {
    std::string texte;
    cmark_iter* parcours = cmark_iter_new(titre);
    for (cmark_event_type e; (e = cmark_iter_next(parcours)) != CMARK_EVENT_DONE;) {
        cmark_node* noeud = cmark_iter_get_node(parcours);
        const cmark_node_type type = cmark_node_get_type(noeud);
        if (e != CMARK_EVENT_ENTER)
            continue;
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE)
            texte += cmark_node_get_literal(noeud);
        else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK)
            texte += ' ';
    }
    cmark_iter_free(parcours);
    return texte;
}

// Only the unaccented letters and the digits, in lower case: what both the
// module's anchor and the heading's text keep.
std::string Cle(const std::string& texte) {
    std::string cle;
    for (const char c : texte) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            cle += c;
        else if (c >= 'A' && c <= 'Z')
            cle += static_cast<char>(c - 'A' + 'a');
    }
    return cle;
}

// In cmark's safe rendering, raw HTML is left out and every other "<" is
// escaped, so the "<hN>" tags of the output are the headings, in text order.
void AjouteIdentifiants(std::string& html, const std::vector<std::string>& ancres) {
    std::size_t position = 0;
    for (const std::string& ancre : ancres) {
        while ((position = html.find("<h", position)) != std::string::npos &&
               !(position + 3 < html.size() && html[position + 2] >= '1' && html[position + 2] <= '6' &&
                 html[position + 3] == '>'))
            ++position;
        if (position == std::string::npos)
            return;
        position += 3;
        if (!ancre.empty())
            html.insert(position, " id=\"" + DocumentHtml::Echappe(ancre) + "\"");
    }
}

} // namespace

PageUtilisation::PageUtilisation(const ContenuInfosUtilisation& contenu_, const QString& application_)
    : contenu(contenu_), application(application_) {}

std::string PageUtilisation::Html() const {
    const QString titre = TexteAgent("Connecteur %1 — utilisation").arg(application);
    return DocumentHtml::Page(titre, "<header>\n<h1>" + DocumentHtml::Echappe(titre.toStdString()) +
                                         "</h1>\n</header>\n<nav>\n<h2>" +
                                         TexteAgent("Sommaire").toStdString() + "</h2>\n" + Sommaire() +
                                         "</nav>\n<main>\n" + Corps() + "</main>\n");
}

std::string PageUtilisation::Sommaire() const {
    std::string html = "<ul>\n";
    for (const auto& [libelle, ancre] : contenu.sommaire)
        html += "<li><a href=\"#" + DocumentHtml::Echappe(ancre) + "\">" + DocumentHtml::Echappe(libelle) +
                "</a></li>\n";
    return html + "</ul>\n";
}

std::string PageUtilisation::Corps() const {
    std::vector<std::string> ancres;
    std::string html = DocumentHtml::Markdown(contenu.texte.PreteCString(), [&](cmark_node* document) {
        // Each entry of the table of contents names one heading, in text order.
        std::vector<bool> pris(contenu.sommaire.size(), false);
        for (cmark_node* entete : DocumentHtml::Noeuds(document, CMARK_NODE_HEADING)) {
            const std::string texteTitre = TexteDe(entete);
            ancres.emplace_back();
            for (std::size_t i = 0; i < contenu.sommaire.size(); ++i) {
                const auto& [libelle, ancre] = contenu.sommaire[i];
                if (!pris[i] && (libelle == texteTitre || (!ancre.empty() && ancre == Cle(texteTitre)))) {
                    pris[i] = true;
                    ancres.back() = ancre;
                    break;
                }
            }
        }
    });
    AjouteIdentifiants(html, ancres);
    return html;
}
