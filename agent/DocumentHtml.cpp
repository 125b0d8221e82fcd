/*
 * Builds the agent's HTML pages and writes them to disk. Page wraps a body in a full document with
 * the current language, an escaped title and the embedded stylesheet kStyle. Markdown turns
 * Markdown into HTML through cmark after an optional callback has seen the parsed tree, and Noeuds
 * helps such a callback find nodes of one type. VerifieEcriture and Ecris both go through Refuse,
 * so each write failure surfaces as an ErreurAgent naming the file and the reason.
 */
#include "DocumentHtml.h"

#include "ErreurAgent.h"
#include "FichiersHote.h"
#include "TexteAgent.h"
#include "Traductions.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cmark.h>
#include <cstdlib>
#include <memory>

namespace {

// Embedded in each page rather than linked, so a page opened alone from the disk needs no other
// file.
const char* const kStyle = R"(body { font-family: "DejaVu Sans", "Segoe UI", sans-serif; line-height: 1.5;
       color: #222; background: #fff; max-width: 46em; margin: 2em auto; padding: 0 1em; }
h1, h2, h3 { line-height: 1.25; color: #17324d; }
nav { background: #f3f6f9; border: 1px solid #d8e0e8; border-radius: 6px; padding: 0.2em 1.5em; }
img { max-width: 100%; height: auto; border: 1px solid #ccc; border-radius: 4px; }
code { background: #f0f0f0; padding: 0.1em 0.3em; border-radius: 3px; }
section { border-top: 1px solid #ddd; margin-top: 2em; }
.bouton { display: inline-block; border: 1px solid #888; border-radius: 4px; padding: 0.1em 0.7em;
          margin-right: 0.5em; background: #f6f6f6; }
)";

// Throws with ErreurAgent's default exit code, bad input, and never returns, so callers need no
// code after the call.
[[noreturn]] void Refuse(const QString& fichier, const QString& raison) {
    throw ErreurAgent(TexteAgent("impossible d’écrire la page : %1 (%2)").arg(fichier, raison).toStdString());
}

} // namespace

std::string DocumentHtml::Page(const QString& titre, const std::string& corps) {
    // Only French gets "fr"; any other language of the application marks the page as English.
    const bool francais = Traductions::DonneLanguePourApplicationCourante() == DLocaleFrancais;
    return std::string("<!DOCTYPE html>\n<html lang=\"") + (francais ? "fr" : "en") +
           "\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width\">\n"
           "<title>" +
           Echappe(titre.toStdString()) + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n" +
           corps + "</body>\n</html>\n";
}

// Escapes the characters that matter in text and in double-quoted attribute values; other bytes,
// multibyte UTF-8 included, pass through unchanged. Example: a<b & "c" becomes a&lt;b &amp;
// &quot;c&quot;.
std::string DocumentHtml::Echappe(const std::string& texte) {
    std::string echappe;
    for (const char c : texte) {
        switch (c) {
        case '&':
            echappe += "&amp;";
            break;
        case '<':
            echappe += "&lt;";
            break;
        case '>':
            echappe += "&gt;";
            break;
        case '"':
            echappe += "&quot;";
            break;
        default:
            echappe += c;
        }
    }
    return echappe;
}

std::string DocumentHtml::Markdown(const std::string& texte, const std::function<void(cmark_node*)>& change) {
    // The unique_ptr frees the tree on every return path, including when change throws.
    const std::unique_ptr<cmark_node, decltype(&cmark_node_free)> document(
        cmark_parse_document(texte.data(), texte.size(), CMARK_OPT_DEFAULT), &cmark_node_free);
    // A document cmark could not parse gives an empty string rather than a failure.
    if (!document)
        return {};
    if (change)
        change(document.get());
    // The rendered string is copied into a std::string and then released with free, as cmark
    // allocates it.
    char* rendu = cmark_render_html(document.get(), CMARK_OPT_DEFAULT);
    std::string html = rendu != nullptr ? rendu : "";
    std::free(rendu);
    return html;
}

std::vector<cmark_node*> DocumentHtml::Noeuds(cmark_node* document, int type) {
    std::vector<cmark_node*> noeuds;
    cmark_iter* parcours = cmark_iter_new(document);
    // The iterator meets each container twice, on enter and on exit; keeping only enter events
    // lists each node once, in document order.
    for (cmark_event_type e; (e = cmark_iter_next(parcours)) != CMARK_EVENT_DONE;) {
        cmark_node* noeud = cmark_iter_get_node(parcours);
        if (e == CMARK_EVENT_ENTER && cmark_node_get_type(noeud) == type)
            noeuds.push_back(noeud);
    }
    cmark_iter_free(parcours);
    return noeuds;
}

// QSaveFile opens a temporary file beside the target and cancelWriting discards it, so the check
// leaves an existing file untouched.
void DocumentHtml::VerifieEcriture(const QString& fichier) {
    QSaveFile essai(fichier);
    if (!essai.open(QIODevice::WriteOnly))
        Refuse(fichier, essai.errorString());
    essai.cancelWriting();
}

void DocumentHtml::Ecris(const QString& fichier, const std::string& html) {
    // The user's own file: a link the user made there is followed, as a shell's redirection does.
    const QFileInfo info(fichier);
    // The write goes to the link's target, so the path replaced is not the link itself.
    const QString cible = info.isSymLink() ? info.symLinkTarget() : fichier;
    if (QString raison; !FichiersHote::Remplace(cible, QByteArray::fromStdString(html), raison))
        Refuse(fichier, raison);
}
