/*
 * Checks ListeExtensionsProfil and BarresCompositionProfil, which parse a profile's
 * extensions.json and xulstore.json and return a shared result. The tests expect a result to be
 * reused while the file is unchanged. They expect it to be parsed again after any change, even one
 * that keeps the size and, for some ChangementsFichier manners, the timestamp. They also pin how
 * each document shape maps to a list of add-on ids and a DefautFichierProfil fault, and how
 * booleans fail only when read. Finally, IntegrationThunderbirdWin must journal a file's fault at
 * every query, not only the first.
 */
#include "BarresCompositionProfil.h"
#include "ChangementsFichier.h"
#include "IntegrationThunderbirdWin.h"
#include "ListeExtensionsProfil.h"
#include "MachineMozillaDeTest.h"

namespace {

class TestsLecturesProfil : public MachineMozillaDeTest {
protected:
    // Builds a xulstore.json whose compose toolbar's currentset is the given text. With the
    // equal-length button names used below, only the content differs between two versions.
    static QByteArray Barre(const char* ensemble) {
        return QByteArray(R"({"chrome://messenger/content/messengercompose/messengercompose.xhtml":)"
                          R"({"composeToolbar2":{"currentset":")") +
               ensemble + R"("}}})";
    }
};

// The four ways ChangementsFichier rewrites a file. Looping over them runs each change test once
// per manner.
const ChangementsFichier::Maniere kManieres[] = {
    ChangementsFichier::EnPlace, ChangementsFichier::EnPlaceDateRemise,
    ChangementsFichier::RemplaceDateRemise, ChangementsFichier::EnPlaceAussitot};

// Parsed once while the file stays as it is; parsed again after any change that
// keeps its size, as when the client enables an add-on between two steps.
TEST_F(TestsLecturesProfil, UneListeDExtensionsChangeeAMemeTailleEstRelue) {
    const UniChemin fichier = UniChemin(kProfilsThunderbird) + UniChaine("a\\extensions.json");
    for (const ChangementsFichier::Maniere maniere : kManieres) {
        EcrisFichier(fichier, ExtensionsJson("un@exemple.org", true));
        // For EnPlaceAussitot the change comes right after the write with no tick waited, so the
        // reuse check is skipped in that case.
        if (maniere != ChangementsFichier::EnPlaceAussitot) {
            ChangementsFichier::AttendsTic(Hote(fichier));
            const auto premiere = ListeExtensionsProfil::Donne(fichier);
            // Getting back the same result as the first call means the unchanged file was not
            // parsed twice.
            EXPECT_EQ(ListeExtensionsProfil::Donne(fichier), premiere) << "read once while unchanged";
        }
        ASSERT_EQ(ListeExtensionsProfil::Donne(fichier)->extensions.at(0).id, "un@exemple.org");
        ChangementsFichier::Change(Hote(fichier), ExtensionsJson("de@exemple.org", false, true), maniere);
        // The reread must show the new id, inactive and disabled by the user, whatever manner was
        // used to rewrite the file.
        const auto relue = ListeExtensionsProfil::Donne(fichier);
        ASSERT_EQ(relue->extensions.size(), 1u) << ChangementsFichier::Nom(maniere);
        EXPECT_EQ(relue->extensions[0].id, "de@exemple.org") << ChangementsFichier::Nom(maniere);
        EXPECT_FALSE(relue->extensions[0].active.Vaut()) << ChangementsFichier::Nom(maniere);
        EXPECT_TRUE(relue->extensions[0].desactiveeParUtilisateur.Vaut()) << ChangementsFichier::Nom(maniere);
    }
}

TEST_F(TestsLecturesProfil, UneBarreChangeeAMemeTailleEstRelue) {
    const UniChemin fichier = UniChemin(kProfilsThunderbird) + UniChaine("a\\xulstore.json");
    const char* const bouton = "connecteur-thunderbird_brevalto_com-composeAction-toolbarbutton";
    const char* const autre = "autre-module_exemple_org-composeAction-toolbarbuttonxxxxxxxxxxx";
    // Equal lengths keep the xulstore.json size the same, so a size check alone cannot reveal the
    // change.
    ASSERT_EQ(strlen(bouton), strlen(autre));
    for (const ChangementsFichier::Maniere maniere : kManieres) {
        EcrisFichier(fichier, Barre(bouton));
        ChangementsFichier::AttendsTic(Hote(fichier));
        // barresAvecBouton counts compose toolbars whose set holds the connector's button: 1
        // before the change, 0 after it.
        EXPECT_EQ(BarresCompositionProfil::Donne(fichier)->barresAvecBouton, 1);
        ChangementsFichier::Change(Hote(fichier), Barre(autre), maniere);
        EXPECT_EQ(BarresCompositionProfil::Donne(fichier)->barresAvecBouton, 0)
            << ChangementsFichier::Nom(maniere);
    }
}

// Whatever the shape of the file, the add-ons and the fault are those of the
// whole parsed document: Thunderbird's own shape is read as it is parsed, any
// other from the document.
TEST_F(TestsLecturesProfil, ChaqueFormeDonneLesExtensionsDuDocument) {
    using Defaut = DefautFichierProfil;
    struct Cas {
        const char* nom;
        const char* texte;
        std::vector<std::string> ids;
        Defaut defaut;
    };
    // Duplicate keys keep the last value. An addons object is read in key order, so "b" comes
    // before "z". Nested id members and elements without an id are ignored. A non-text id or a
    // non-object element keeps only the ids before it and sets Lecture. Any syntax error or
    // trailing text discards every id.
    const Cas cas[] = {
        {"Thunderbird's shape",
         R"({"schemaVersion":35,"addons":[{"id":"a","x":{"id":"non"},"l":[1,{"id":"non"}]},)"
         R"({"nom":"sans id"},{"id":"b","active":true}]})",
         {"a", "b"},
         Defaut::Aucun},
        {"a member given twice", R"({"addons":[{"id":"a","id":"b"}]})", {"b"}, Defaut::Aucun},
        {"a list given twice", R"({"addons":[{"id":"a"}],"addons":[{"id":"b"}]})", {"b"}, Defaut::Aucun},
        {"a list as an object, in key order",
         R"({"addons":{"z":{"id":"a"},"b":{"id":"b"}}})",
         {"b", "a"},
         Defaut::Aucun},
        {"a null list", R"({"addons":null})", {}, Defaut::Aucun},
        {"no list", R"({"schemaVersion":35})", {}, Defaut::Aucun},
        {"an id that is no text", R"({"addons":[{"id":"a"},{"id":5},{"id":"c"}]})", {"a"}, Defaut::Lecture},
        {"an id that is an object",
         R"({"addons":[{"id":"a"},{"id":{}},{"id":"c"}]})",
         {"a"},
         Defaut::Lecture},
        {"an element that is no object", R"({"addons":[{"id":"a"},3,{"id":"c"}]})", {"a"}, Defaut::Lecture},
        {"a list that is a number", R"({"addons":3})", {}, Defaut::Lecture},
        {"a root that is a list", R"([{"id":"a"}])", {}, Defaut::Lecture},
        {"a syntax error after the list", R"({"addons":[{"id":"a"}],)", {}, Defaut::Lecture},
        {"text after the document", R"({"addons":[{"id":"a"}]} x)", {}, Defaut::Lecture},
    };
    // One file is rewritten for every case, and each Donne call is expected to reflect the latest
    // text.
    const UniChemin fichier = UniChemin(kProfilsThunderbird) + UniChaine("a\\extensions.json");
    for (const Cas& c : cas) {
        EcrisFichier(fichier, c.texte);
        const auto liste = ListeExtensionsProfil::Donne(fichier);
        std::vector<std::string> ids;
        for (const auto& extension : liste->extensions)
            ids.push_back(extension.id);
        EXPECT_EQ(ids, c.ids) << c.nom;
        EXPECT_EQ(liste->defaut, c.defaut) << c.nom;
    }
}

// "active" and "userDisabled" read as LisBooleenMozilla reads them, a member of
// another type failing only when it is asked for.
TEST_F(TestsLecturesProfil, LesEtatsSeLisentCommeDansLeDocument) {
    struct Cas {
        const char* membre;
        int vaut; // 0 false, 1 true, -1 a fault
    };
    // Per these cases, true, 1, -2.5 and 18446744073709551615 read as true, while false, 0 and 0.5
    // read as false. Text, null, a list and an object all fault.
    const Cas cas[] = {{"true", 1},
                       {"false", 0},
                       {"1", 1},
                       {"0", 0},
                       {"0.5", 0},
                       {"-2.5", 1},
                       {"18446744073709551615", 1},
                       {"\"oui\"", -1},
                       {"null", -1},
                       {"[true]", -1},
                       {"{}", -1}};
    const UniChemin fichier = UniChemin(kProfilsThunderbird) + UniChaine("a\\extensions.json");
    for (const Cas& c : cas) {
        // The same value is written into both members, so one case checks active and userDisabled
        // together.
        EcrisFichier(fichier, QByteArray(R"({"addons":[{"id":"a","active":)") + c.membre +
                                  R"(,"userDisabled":)" + c.membre + "}]}");
        const auto liste = ListeExtensionsProfil::Donne(fichier);
        // The extension is listed whatever the boolean's type; a bad type surfaces only when Vaut
        // is called.
        ASSERT_EQ(liste->extensions.size(), 1u) << c.membre;
        for (const auto* booleen :
             {&liste->extensions[0].active, &liste->extensions[0].desactiveeParUtilisateur}) {
            if (c.vaut < 0)
                EXPECT_THROW(booleen->Vaut(), std::runtime_error) << c.membre;
            else
                EXPECT_EQ(booleen->Vaut(), c.vaut == 1) << c.membre;
        }
    }
}

// A fault found once is journaled at every walk, as when each walk parsed the file.
TEST_F(TestsLecturesProfil, UnDefautEstJournaliseAChaqueLecture) {
    InstalleThunderbird();
    InstalleAgent();
    AjouteProfil(kProfilsThunderbird, "a",
                 R"({"addons":[{"id":"connecteur-thunderbird@brevalto.com","active":"oui"}]})");
    const UniChemin fichier = UniChemin(kProfilsThunderbird) + UniChaine("a\\extensions.json");
    // Waiting a tick lets the file's timestamp settle, so the second query may reuse the first
    // parse and must still journal the fault.
    ChangementsFichier::AttendsTic(Hote(fichier));
    IntegrationThunderbirdWin integration("Thunderbird.Multiversions.x86", nullptr);
    const std::size_t debut = LignesJournal().size();
    // An active given as text makes the profile unreadable, so the connector reads as Absent.
    EXPECT_EQ(integration.DonneEtatConnecteur(), Absent);
    const std::vector<QString> lignes = LignesJournal();
    const std::vector<QString> premiere(lignes.begin() + static_cast<long>(debut), lignes.end());
    const std::vector<QString> attendues = {
        "\tException inattendue lors de la lecture du fichier :" + fichier.DonneQString(),
        "\tÉchec : un fichier du profil est illisible : " + fichier.DonneQString()};
    EXPECT_EQ(premiere, attendues);
    EXPECT_EQ(integration.DonneEtatConnecteur(), Absent);
    const std::vector<QString> toutes = LignesJournal();
    // The second query must add exactly the same two lines after those of the first.
    EXPECT_EQ(std::vector<QString>(toutes.begin() + static_cast<long>(lignes.size()), toutes.end()),
              attendues);
}

} // namespace
