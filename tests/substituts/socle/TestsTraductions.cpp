#include "MachineDeTest.h"
#include "ReglagesMachine.h"
#include "Traductions.h"

#include <QFile>

namespace {

class TestsTraductions : public MachineDeTest {
protected:
    EntreeCatalogue* table[kNombreEntreesCatalogues] = {};
};

TEST_F(TestsTraductions, UnCatalogueChargeDepuisLaMemoireTraduit) {
    ASSERT_TRUE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais));
    ASSERT_NE(table[0], nullptr);
    EXPECT_EQ(table[0]->second, UniChaine("en"));
    EXPECT_EQ(_Tr(table[0]->first, "Bonjour"), UniChaine("Hello"));
    EXPECT_EQ(_Tr(table[0]->first, "Fermer", "bouton"), UniChaine("Close"));
    EXPECT_EQ(_Tr(table[0]->first, "Fermer"), UniChaine("Fermer"));
    EXPECT_EQ(_Tr(table[0]->first, "Inconnu"), UniChaine("Inconnu"));
    EXPECT_EQ(_Tr(nullptr, "Bonjour"), UniChaine("Bonjour"));
}

TEST_F(TestsTraductions, LeCatalogueCourantSuitLaLangueDeLAgent) {
    ASSERT_TRUE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais));
    EXPECT_EQ(Traductions::DonneLanguePourApplicationCourante(), DLocaleFrancais);
    EXPECT_EQ(Traductions::DonneLocalePourApplicationCourante(table), nullptr);
    EXPECT_EQ(Traductions::DonneLocalePourApplicationCourante(table, true), table[0]->first);
    ReglagesMachine::MetsLangue(DLocaleAnglais);
    EXPECT_EQ(Traductions::DonneLanguePourApplicationCourante(), DLocaleAnglais);
    EXPECT_EQ(Traductions::DonneLocalePourApplicationCourante(table), table[0]->first);
    // Anything but the three languages is French.
    for (const char* langue : {"klingon", "0", "4", "-3", "2.5"}) {
        ReglagesMachine::MetsReglageAgent("langue", langue);
        EXPECT_EQ(Traductions::DonneLanguePourApplicationCourante(), DLocaleFrancais) << langue;
    }
}

TEST_F(TestsTraductions, CataloguesRefuses) {
    EcrisFichier("C:\\faux.mo", "ceci n’est pas un catalogue gettext, mais un texte assez long");
    const QString faux = Hote("C:\\faux.mo");
    struct Cas {
        QString chemin;
        DLocale locale;
    };
    const Cas cas[] = {
        {":/fichiers/Absent.mo", DLocaleAnglais},
        {faux, DLocaleAnglais},
        {CATALOGUE_ESSAI, DLocaleAucune},
    };
    for (const Cas& c : cas) {
        EXPECT_FALSE(InitLocaleAvecQRC(table, UniChaine(c.chemin), c.locale)) << c.chemin.toStdString();
        EXPECT_EQ(table[0], nullptr);
    }
    EXPECT_FALSE(InitLocaleAvecQRC(nullptr, CATALOGUE_ESSAI, DLocaleAnglais));
}

TEST_F(TestsTraductions, UneMemeLangueNEstChargeeQuUneFoisSaufRemplacement) {
    ASSERT_TRUE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais));
    EntreeCatalogue* premiere = table[0];
    EXPECT_FALSE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais));
    EXPECT_EQ(table[0], premiere);
    EXPECT_EQ(table[1], nullptr);
    EXPECT_TRUE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais, true));
    EXPECT_NE(table[0], premiere);
    EXPECT_EQ(table[1], nullptr);
    EXPECT_TRUE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglaisCanada));
    EXPECT_EQ(table[1]->second, UniChaine("en_CA"));
}

TEST_F(TestsTraductions, LesChargeursSontAppelesALaPremiereDemandeEtALaReconstruction) {
    int appels = 0;
    const int id = AjouterAuxDomainesDeTraduction([&] {
        ++appels;
        InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais);
    });
    EXPECT_EQ(appels, 0);
    ReglagesMachine::MetsLangue(DLocaleAnglais);
    ASSERT_NE(Traductions::DonneLocalePourApplicationCourante(table), nullptr);
    Traductions::DonneLocalePourApplicationCourante(table);
    EXPECT_EQ(appels, 1);
    Traductions::Reconstruis();
    EXPECT_EQ(appels, 2);
    RetirerDesDomainesDeTraduction(id);
    Traductions::Reconstruis();
    EXPECT_EQ(appels, 2);
}

} // namespace
