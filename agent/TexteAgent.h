#pragma once
// The agent's own texts, written in French in the code and looked up in the
// agent's catalogues for the language of the call.

#include <QString>

// The text in the agent's language; the French text itself when no catalogue
// holds it.
QString TexteAgent(const char* texteFrancais);
