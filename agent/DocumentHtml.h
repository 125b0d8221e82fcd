#pragma once
// The agent's HTML pages (usage page, instructions of a run): one frame for
// all, in the agent's language, with a real title and a small stylesheet of
// their own, so that a page reads well opened alone from the disk.

#include <QString>
#include <functional>
#include <string>
#include <vector>

struct cmark_node;

class DocumentHtml {
public:
    // The whole page, UTF-8, around `corps`.
    static std::string Page(const QString& titre, const std::string& corps);

    static std::string Echappe(const std::string& texte);

    // Markdown through cmark's safe rendering (no raw HTML, no unsafe link),
    // once `change` has seen, or changed, its tree.
    static std::string Markdown(const std::string& texte,
                                const std::function<void(cmark_node*)>& change = {});

    // The nodes of a cmark tree of one type (a cmark_node_type), in text order.
    static std::vector<cmark_node*> Noeuds(cmark_node* document, int type);

    // Throws ErreurAgent when the file cannot be written, so that a command can
    // refuse a bad path before it changes anything.
    static void VerifieEcriture(const QString& fichier);
    // Replaces the file at once, or leaves it as it was and throws ErreurAgent.
    static void Ecris(const QString& fichier, const std::string& html);
};
