#pragma once
// The agent's own texts, written in French in the code and looked up in the
// agent's catalogues for the language of the call.
//
// French is the source language: a text's msgid is its French text. The English
// catalogue is compiled from every agent/traductions/en/*.po file; a text that no
// catalogue holds stays French.

#include <QString>

// The text in the agent's language (Traductions::DonneLanguePourApplicationCourante,
// which the agent imposes for each command); the French text itself in French,
// and when no catalogue holds it.
QString TexteAgent(const char* texteFrancais);

// Marks a French text for the catalogue where it is written (a table of texts)
// without translating it there: it is passed to TexteAgent where it is used.
#define A_TRADUIRE(texteFrancais) texteFrancais

// Whether the agent speaks French for this call.
bool AgentEnFrancais();

// What stands between a label and its value: " : " in French, ": " in English.
QString DeuxPoints();
