#include "TexteAgent.h"

QString TexteAgent(const char* texteFrancais) { return QString::fromUtf8(texteFrancais); }
