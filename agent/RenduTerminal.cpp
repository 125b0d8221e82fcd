/*
 * Renders Markdown as plain terminal text. Rends parses with cmark, and Blocs joins sibling blocks
 * with a separator. Bloc dispatches on each block's type, and EnLigne flattens inline nodes. Lists
 * and quotes recurse through Blocs and are prefixed line by line with Indente. Bold is written as
 * ANSI escapes only when `gras` is set, and images become whatever text the `image` callback
 * returns.
 */
#include "RenduTerminal.h"

#include <QStringList>
#include <cmark.h>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

// SGR 1 turns bold on; SGR 22 returns to normal intensity without touching other attributes.
const char* const kDebutGras = "\x1b[1m";
const char* const kFinGras = "\x1b[22m";

QString Litteral(cmark_node* noeud) {
    // cmark gives null for nodes without a literal, such as containers, which becomes an empty
    // string.
    const char* texte = cmark_node_get_literal(noeud);
    return texte != nullptr ? QString::fromUtf8(texte) : QString();
}

// The first line begins with `premiere`, every other non-empty line with `suivantes`.
QString Indente(const QString& texte, const QString& premiere, const QString& suivantes) {
    QStringList lignes = texte.split(QLatin1Char('\n'));
    // Empty continuation lines get no prefix, so the blank lines between blocks of a list item or
    // a quote carry no trailing marks or spaces.
    for (int i = 0; i < lignes.size(); ++i) {
        if (i == 0)
            lignes[i].prepend(premiere);
        else if (!lignes[i].isEmpty())
            lignes[i].prepend(suivantes);
    }
    return lignes.join(QLatin1Char('\n'));
}

// The words of an image's description, without their marks.
QString TexteBrut(cmark_node* parent) {
    QString texte;
    for (cmark_node* n = cmark_node_first_child(parent); n != nullptr; n = cmark_node_next(n)) {
        const cmark_node_type type = cmark_node_get_type(n);
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE)
            texte += Litteral(n);
        else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK)
            texte += QLatin1Char(' ');
        else
            texte += TexteBrut(n);
    }
    return texte;
}

} // namespace

RenduTerminal::RenduTerminal(bool gras_, TexteImage image_) : gras(gras_), image(std::move(image_)) {}

bool RenduTerminal::SortieEnGras() {
    // An empty NO_COLOR counts as unset, as the convention has it.
    return isatty(STDOUT_FILENO) == 1 && qEnvironmentVariableIsEmpty("NO_COLOR");
}

QString RenduTerminal::Rends(const QString& markdown) const {
    const QByteArray source = markdown.toUtf8();
    const std::unique_ptr<cmark_node, decltype(&cmark_node_free)> document(
        cmark_parse_document(source.constData(), static_cast<std::size_t>(source.size()), CMARK_OPT_DEFAULT),
        &cmark_node_free);
    // A failed parse gives an empty string.
    return document ? Blocs(document.get(), QStringLiteral("\n\n")) : QString();
}

QString RenduTerminal::Blocs(cmark_node* parent, const QString& separateur) const {
    QStringList blocs;
    for (cmark_node* n = cmark_node_first_child(parent); n != nullptr; n = cmark_node_next(n))
        blocs << Bloc(n);
    return blocs.join(separateur);
}

QString RenduTerminal::Bloc(cmark_node* noeud) const {
    switch (cmark_node_get_type(noeud)) {
    case CMARK_NODE_HEADING:
        return Titre(noeud);
    case CMARK_NODE_LIST:
        return Liste(noeud);
    case CMARK_NODE_BLOCK_QUOTE:
        // A quote's inner blocks are joined with a blank line, then every non-empty line is
        // prefixed with "> ".
        return Indente(Blocs(noeud, QStringLiteral("\n\n")), QStringLiteral("> "), QStringLiteral("> "));
    case CMARK_NODE_CODE_BLOCK: {
        QString code = Litteral(noeud);
        // cmark keeps a code block's final newline; dropping it avoids an extra empty line before
        // the next block.
        if (code.endsWith(QLatin1Char('\n')))
            code.chop(1);
        return Indente(code, QStringLiteral("    "), QStringLiteral("    "));
    }
    case CMARK_NODE_THEMATIC_BREAK:
        return QStringLiteral("----");
    case CMARK_NODE_HTML_BLOCK:
        return Litteral(noeud).trimmed();
    default:
        // Paragraphs and any other block fall back to their inline text.
        return EnLigne(noeud);
    }
}

QString RenduTerminal::Titre(cmark_node* titre) const {
    const QString texte = EnLigne(titre);
    // Underlined as well, so that a heading stands out without bold.
    const QChar trait = cmark_node_get_heading_level(titre) == 1 ? QLatin1Char('=') : QLatin1Char('-');
    // The underline length counts the heading's characters without escapes or marks. "**Note** x"
    // gives "Note x", six characters, so a level-1 heading gets "======".
    return Gras(texte) + QLatin1Char('\n') + QString(TexteBrut(titre).size(), trait);
}

QString RenduTerminal::Liste(cmark_node* liste) const {
    const bool ordonnee = cmark_node_get_list_type(liste) == CMARK_ORDERED_LIST;
    const bool serree = cmark_node_get_list_tight(liste) != 0;
    // In a tight list, one newline separates both the items and the blocks inside an item; a loose
    // list uses a blank line.
    const QString separateur = serree ? QStringLiteral("\n") : QStringLiteral("\n\n");
    // An ordered list starting at 3 is numbered "3. ", "4. ", and so on. Later lines of an item
    // are indented by the marker's width, three spaces here, so they align under its text.
    int numero = cmark_node_get_list_start(liste);
    QStringList elements;
    for (cmark_node* element = cmark_node_first_child(liste); element != nullptr;
         element = cmark_node_next(element)) {
        const QString marque =
            ordonnee ? QString::number(numero++) + QStringLiteral(". ") : QStringLiteral("- ");
        elements << Indente(Blocs(element, separateur), marque, QString(marque.size(), QLatin1Char(' ')));
    }
    return elements.join(separateur);
}

QString RenduTerminal::EnLigne(cmark_node* parent) const {
    QString texte;
    for (cmark_node* n = cmark_node_first_child(parent); n != nullptr; n = cmark_node_next(n)) {
        switch (cmark_node_get_type(n)) {
        case CMARK_NODE_SOFTBREAK:
        case CMARK_NODE_LINEBREAK:
            texte += QLatin1Char('\n');
            break;
        case CMARK_NODE_STRONG:
            texte += Gras(EnLigne(n));
            break;
        case CMARK_NODE_LINK: {
            const QString lien = EnLigne(n);
            const QString cible = QString::fromUtf8(cmark_node_get_url(n));
            // A link shows its target in parentheses unless the target is empty or equal to the
            // text, so an autolink prints only once.
            texte += cible.isEmpty() || cible == lien ? lien : lien + QStringLiteral(" (") + cible + ')';
            break;
        }
        case CMARK_NODE_IMAGE:
            texte += image(QString::fromUtf8(cmark_node_get_url(n)), TexteBrut(n));
            break;
        case CMARK_NODE_EMPH:
            // Emphasis keeps its text and loses its mark.
            texte += EnLigne(n);
            break;
        default:
            // Text, inline code and inline HTML add their literal.
            texte += Litteral(n);
        }
    }
    return texte;
}

QString RenduTerminal::Gras(const QString& texte) const {
    return gras ? QString::fromLatin1(kDebutGras) + texte + QString::fromLatin1(kFinGras) : texte;
}
