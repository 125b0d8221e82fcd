/*
 * Tests the gettext catalogues loaded into a table of EntreeCatalogue pointers, and how the
 * current language is chosen. The language comes from the agent setting, from a language imposed
 * without writing it, or from the system's locale variables. It covers refused catalogues, loading
 * the same language twice, and the loaders registered with AjouterAuxDomainesDeTraduction, which
 * run on the first request and again on each Reconstruis.
 */
#include "MachineDeTest.h"
#include "ReglagesMachine.h"
#include "Traductions.h"

#include <QFile>

namespace {

class TestsTraductions : public MachineDeTest {
protected:
    // Zero-filled, so each test starts with no catalogue loaded. InitLocaleAvecQRC fills the
    // slots, with ->first the catalogue given to _Tr and ->second the locale code.
    EntreeCatalogue* table[kNombreEntreesCatalogues] = {};
};

TEST_F(TestsTraductions, UnCatalogueChargeDepuisLaMemoireTraduit) {
    ASSERT_TRUE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais));
    ASSERT_NE(table[0], nullptr);
    EXPECT_EQ(table[0]->second, UniChaine("en"));
    EXPECT_EQ(_Tr(table[0]->first, "Bonjour"), UniChaine("Hello"));
    // The context matters: "Fermer" is translated only with the "bouton" context, and without it
    // the next line gets the source text back.
    EXPECT_EQ(_Tr(table[0]->first, "Fermer", "bouton"), UniChaine("Close"));
    EXPECT_EQ(_Tr(table[0]->first, "Fermer"), UniChaine("Fermer"));
    EXPECT_EQ(_Tr(table[0]->first, "Inconnu"), UniChaine("Inconnu"));
    // With no catalogue, _Tr returns the source text unchanged.
    EXPECT_EQ(_Tr(nullptr, "Bonjour"), UniChaine("Bonjour"));
}

TEST_F(TestsTraductions, LeCatalogueCourantSuitLaLangueDeLAgent) {
    ASSERT_TRUE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais));
    // With no language set, French is the default.
    EXPECT_EQ(Traductions::DonneLanguePourApplicationCourante(), DLocaleFrancais);
    // Only English is loaded, so French has no catalogue. With true as the second argument, the
    // first loaded catalogue answers anyway.
    EXPECT_EQ(Traductions::DonneLocalePourApplicationCourante(table), nullptr);
    EXPECT_EQ(Traductions::DonneLocalePourApplicationCourante(table, true), table[0]->first);
    ReglagesMachine::MetsLangue(DLocaleAnglais);
    EXPECT_EQ(Traductions::DonneLanguePourApplicationCourante(), DLocaleAnglais);
    EXPECT_EQ(Traductions::DonneLocalePourApplicationCourante(table), table[0]->first);
    // Anything but the three languages is French.
    for (const char* langue : {"klingon", "0", "4", "-3", "2.5"}) {
        // Text, zero, values above the range, negatives and decimals all fall back to French.
        ReglagesMachine::MetsReglageAgent("langue", langue);
        EXPECT_EQ(Traductions::DonneLanguePourApplicationCourante(), DLocaleFrancais) << langue;
    }
}

TEST_F(TestsTraductions, UneLangueImposeePasseAvantLeReglageSansLEcrire) {
    ReglagesMachine::MetsLangue(DLocaleFrancais);
    // The imposed language wins over the setting, yet the next checks show that the setting still
    // reads French.
    Traductions::ImposeLangue(DLocaleAnglais);
    EXPECT_EQ(Traductions::DonneLanguePourApplicationCourante(), DLocaleAnglais);
    EXPECT_EQ(ReglagesMachine::Langue(), DLocaleFrancais);
    // An unknown value such as 7 gives French, as does DLocaleAucune below.
    Traductions::ImposeLangue(7);
    EXPECT_EQ(Traductions::DonneLanguePourApplicationCourante(), DLocaleFrancais);
    Traductions::ImposeLangue(DLocaleAnglaisCanada);
    EXPECT_EQ(Traductions::DonneLanguePourApplicationCourante(), DLocaleAnglaisCanada);
    Traductions::ImposeLangue(DLocaleAucune);
    EXPECT_EQ(Traductions::DonneLanguePourApplicationCourante(), DLocaleFrancais);
}

TEST_F(TestsTraductions, LaLangueDuSystemeSuitLesVariablesDeLocale) {
    struct Cas {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int langue;
    };
    // An empty field means the variable is unset. LC_ALL is read before LC_MESSAGES, which is read
    // before LANG. For example, LC_ALL=C beats fr_FR in both others and gives no language. C and
    // POSIX give none, and a language other than French, such as de_DE, gives English.
    const Cas cas[] = {
        {"", "", "", DLocaleAucune},
        {"", "", "C.UTF-8", DLocaleAucune},
        {"", "", "POSIX", DLocaleAucune},
        {"", "", "fr_CA.UTF-8", DLocaleFrancais},
        {"", "", "en_CA.UTF-8", DLocaleAnglaisCanada},
        {"", "", "en_US.UTF-8", DLocaleAnglais},
        {"", "", "de_DE@euro", DLocaleAnglais},
        {"", "fr_FR", "en_US.UTF-8", DLocaleFrancais},
        {"C", "fr_FR", "fr_FR", DLocaleAucune},
        {"en_GB", "fr_FR", "fr_FR", DLocaleAnglais},
    };
    // Kept so the environment can be restored after the loop. A null QByteArray from qgetenv means
    // the variable was unset rather than empty.
    const QByteArray avant[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    const char* const variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const Cas& c : cas) {
        const char* valeurs[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i)
            valeurs[i][0] != '\0' ? qputenv(variables[i], valeurs[i]) : qunsetenv(variables[i]);
        EXPECT_EQ(Traductions::LangueDuSysteme(), c.langue)
            << c.lcAll << "/" << c.lcMessages << "/" << c.lang;
    }
    for (int i = 0; i < 3; ++i)
        avant[i].isNull() ? qunsetenv(variables[i]) : qputenv(variables[i], avant[i]);
}

TEST_F(TestsTraductions, CataloguesRefuses) {
    EcrisFichier("C:\\faux.mo", "ceci n’est pas un catalogue gettext, mais un texte assez long");
    const QString faux = Hote("C:\\faux.mo");
    struct Cas {
        QString chemin;
        DLocale locale;
    };
    // The cases are a missing resource, a file that is not a gettext catalogue, and a valid
    // catalogue with no locale. In each case the call returns false and slot 0 stays empty.
    const Cas cas[] = {
        {":/fichiers/Absent.mo", DLocaleAnglais},
        {faux, DLocaleAnglais},
        {CATALOGUE_ESSAI, DLocaleAucune},
    };
    for (const Cas& c : cas) {
        EXPECT_FALSE(InitLocaleAvecQRC(table, UniChaine(c.chemin), c.locale)) << c.chemin.toStdString();
        EXPECT_EQ(table[0], nullptr);
    }
    // A null table is refused as well.
    EXPECT_FALSE(InitLocaleAvecQRC(nullptr, CATALOGUE_ESSAI, DLocaleAnglais));
}

TEST_F(TestsTraductions, UneMemeLangueNEstChargeeQuUneFoisSaufRemplacement) {
    ASSERT_TRUE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais));
    EntreeCatalogue* premiere = table[0];
    // Loading a language that is already loaded returns false and leaves the existing entry in
    // place.
    EXPECT_FALSE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais));
    EXPECT_EQ(table[0], premiere);
    EXPECT_EQ(table[1], nullptr);
    // With the fourth argument true, the entry in slot 0 is replaced instead of a second one being
    // added.
    EXPECT_TRUE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais, true));
    EXPECT_NE(table[0], premiere);
    EXPECT_EQ(table[1], nullptr);
    // A different locale takes the next slot, here slot 1.
    EXPECT_TRUE(InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglaisCanada));
    EXPECT_EQ(table[1]->second, UniChaine("en_CA"));
}

TEST_F(TestsTraductions, LesChargeursSontAppelesALaPremiereDemandeEtALaReconstruction) {
    int appels = 0;
    const int id = AjouterAuxDomainesDeTraduction([&] {
        ++appels;
        InitLocaleAvecQRC(table, CATALOGUE_ESSAI, DLocaleAnglais);
    });
    // Registering a loader does not run it.
    EXPECT_EQ(appels, 0);
    ReglagesMachine::MetsLangue(DLocaleAnglais);
    ASSERT_NE(Traductions::DonneLocalePourApplicationCourante(table), nullptr);
    // The second request finds the catalogue already loaded, so the count stays at 1.
    Traductions::DonneLocalePourApplicationCourante(table);
    EXPECT_EQ(appels, 1);
    Traductions::Reconstruis();
    EXPECT_EQ(appels, 2);
    RetirerDesDomainesDeTraduction(id);
    // Once removed, the loader is not called on rebuild.
    Traductions::Reconstruis();
    EXPECT_EQ(appels, 2);
}

} // namespace
