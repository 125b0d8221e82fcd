#pragma once
// The usage page as an HTML document: the module's Markdown rendered by cmark,
// its images already embedded by the module as data URLs, and a table of contents
// whose links reach the headings by the anchors that the module computed.

#include "ContenuInfosUtilisation.h"

#include <QString>
#include <string>

class PageUtilisation {
public:
    // `application` names the software in the page's title.
    PageUtilisation(const ContenuInfosUtilisation& contenu, const QString& application);

    // The whole document, UTF-8.
    std::string Html() const;

private:
    std::string Sommaire() const;
    std::string Corps() const;

    ContenuInfosUtilisation contenu;
    QString application;
};
