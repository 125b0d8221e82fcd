#include "Catalogues.h"

#include "RessourcesCompilees.h"

EntreeCatalogue** TableCatalogues() {
    static EntreeCatalogue* table[kNombreEntreesCatalogues] = {};
    return table;
}

void ChargeCatalogues() {
    // The ":/" paths must resolve while the catalogues are read. Qt counts one
    // registration per resource set, so only a registration made here is undone.
    const bool dejaEnregistrees = RessourcesCompileesEnregistrees();
    EnregistreRessourcesCompilees();
    EntreeCatalogue** table = TableCatalogues();
    if (table[0] == nullptr) {
        InitLocaleAvecQRC(table, ":/fichiers/ZarozezEn_CA.mo", DLocaleAnglaisCanada, false);
        InitLocaleAvecQRC(table, ":/fichiers/ZarozezEn.mo", DLocaleAnglais, false);
        InitLocaleAvecQRC(table, ":/fichiers/ZarozezFr.mo", DLocaleFrancais, false);
    }
    if (!dejaEnregistrees)
        DesenregistreRessourcesCompilees();
}

std::locale* DonneCatalogueCourant() {
    return Traductions::DonneLocalePourApplicationCourante(TableCatalogues(), false);
}
