#include "TexteAgent.h"

#include "Traductions.h"

#include <mutex>

// The compiled catalogues (qrc_agent.cpp), built into the agent's library.
int qInitResources_agent();

namespace {

std::locale* CatalogueAnglais() {
    static std::once_flag charge;
    static EntreeCatalogue* table[kNombreEntreesCatalogues] = {};
    std::call_once(charge, [] {
        qInitResources_agent();
        InitLocaleAvecQRC(table, ":/agent/AgentEn.mo", DLocaleAnglais);
    });
    return table[0] != nullptr ? table[0]->first : nullptr;
}

} // namespace

bool AgentEnFrancais() {
    // Canadian English has no catalogue of its own in the agent: English stands in.
    return Traductions::DonneLanguePourApplicationCourante() == DLocaleFrancais;
}

QString TexteAgent(const char* texteFrancais) {
    if (AgentEnFrancais())
        return QString::fromUtf8(texteFrancais);
    return _Tr(CatalogueAnglais(), texteFrancais).DonneQString();
}

QString DeuxPoints() {
    return AgentEnFrancais() ? QStringLiteral(" : ") : QStringLiteral(": ");
}
