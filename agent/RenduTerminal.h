#pragma once
// Markdown as a terminal shows it: the text that cmark reads, without its marks.
// Strong emphasis and headings are in bold when the terminal takes it; each
// image is replaced by what the caller gives for it (its file on the host).

#include <QString>
#include <functional>

struct cmark_node;

class RenduTerminal {
public:
    // What stands in the text for an image, from its target and its description.
    using TexteImage = std::function<QString(const QString& cible, const QString& description)>;

    RenduTerminal(bool gras, TexteImage image);

    // Whether the standard output is a terminal and NO_COLOR leaves its styles on.
    static bool SortieEnGras();

    // The text, without a final line feed.
    QString Rends(const QString& markdown) const;

private:
    QString Bloc(cmark_node* noeud) const;
    QString Blocs(cmark_node* parent, const QString& separateur) const;
    QString Liste(cmark_node* liste) const;
    QString Titre(cmark_node* titre) const;
    QString EnLigne(cmark_node* parent) const;
    QString Gras(const QString& texte) const;

    bool gras;
    TexteImage image;
};
