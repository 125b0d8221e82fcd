/*
 * Tests the simulated desktop kept in bureau.json under the machine's root. Windows are stacked
 * newest in front, and FindWindowW and FindWindowExW search that stack front to back. Handles are
 * never reused, and a hand-written file is read as-is, with the next handle one above the highest.
 * A corrupt file or a missing machine makes each call fail with one line on stderr, and the file
 * is left byte for byte as it was.
 */
#include "Bureau.h"
#include "FenetresWin32.h"
#include "Machine.h"
#include "MachineDeTest.h"

#include <QFile>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

const QString kThunderbird = "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe";
const QString kFirefox = "C:\\Program Files\\Mozilla Firefox\\firefox.exe";
const QString kClasseMozilla = "MozillaWindowClass";

class TestsBureau : public MachineDeTest {
protected:
    // The file that Bureau reads and writes for the machine chosen by the fixture.
    QString FichierBureau() const { return Racine() + "/bureau.json"; }

    void EcrisBureau(const QByteArray& contenu) const {
        QFile f(FichierBureau());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(contenu), contenu.size());
    }

    QByteArray LisBureau() const {
        QFile f(FichierBureau());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Handles in the order Bureau::Fenetres gives them, front first.
    static std::vector<HWND> Poignees() {
        std::vector<HWND> poignees;
        for (const Bureau::Fenetre& f : Bureau::Fenetres())
            poignees.push_back(f.poignee);
        return poignees;
    }
};

TEST_F(TestsBureau, FindWindowWDonneLaFenetreDeLaClasseLaPlusEnAvant) {
    EXPECT_EQ(FindWindowW(u"MozillaWindowClass", nullptr), nullptr);
    const HWND thunderbird = Bureau::OuvreFenetre(kClasseMozilla, kThunderbird);
    ASSERT_NE(thunderbird, nullptr);
    EXPECT_EQ(FindWindowW(u"MozillaWindowClass", nullptr), thunderbird);

    const HWND blocNotes = Bureau::OuvreFenetre("Notepad", "C:\\Windows\\notepad.exe");
    const HWND firefox = Bureau::OuvreFenetre(kClasseMozilla, kFirefox);
    EXPECT_EQ(FindWindowW(u"MozillaWindowClass", nullptr), firefox);
    // The class name matches without regard to case, and the title is ignored.
    EXPECT_EQ(FindWindowW(u"mozillawindowclass", u"un titre qui ne compte pas"), firefox);
    EXPECT_EQ(FindWindowW(u"Notepad", nullptr), blocNotes);
    // A null class matches any window, so the one in front answers.
    EXPECT_EQ(FindWindowW(nullptr, nullptr), firefox);
    EXPECT_EQ(FindWindowW(u"MozillaDialogClass", nullptr), nullptr);
    // The windows of a class one after the other, front first, as FindWindowExW gives them.
    EXPECT_EQ(FindWindowExW(nullptr, nullptr, u"MozillaWindowClass", nullptr), firefox);
    EXPECT_EQ(FindWindowExW(nullptr, firefox, u"MozillaWindowClass", nullptr), thunderbird);
    EXPECT_EQ(FindWindowExW(nullptr, thunderbird, u"MozillaWindowClass", nullptr), nullptr);
    // Searching after Firefox with no class gives Notepad, which was opened just before it.
    EXPECT_EQ(FindWindowExW(nullptr, firefox, nullptr, nullptr), blocNotes);
    EXPECT_EQ(FindWindowExW(firefox, nullptr, nullptr, nullptr), nullptr) << "no child windows";
    // An empty class matches nothing, unlike a null one.
    EXPECT_EQ(FindWindowW(u"", nullptr), nullptr);

    EXPECT_TRUE(Bureau::FermeFenetre(firefox));
    EXPECT_EQ(FindWindowW(u"MozillaWindowClass", nullptr), thunderbird);
    EXPECT_TRUE(Bureau::FermeFenetre(thunderbird));
    EXPECT_EQ(FindWindowW(u"MozillaWindowClass", nullptr), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, nullptr), blocNotes);
}

TEST_F(TestsBureau, LesFenetresSontDansLOrdreInverseDeLeurOuverture) {
    const HWND premiere = Bureau::OuvreFenetre(kClasseMozilla, kThunderbird);
    const HWND deuxieme = Bureau::OuvreFenetre(kClasseMozilla, kFirefox);
    const HWND troisieme = Bureau::OuvreFenetre("MozillaDialogClass", kThunderbird);

    const std::vector<Bureau::Fenetre> fenetres = Bureau::Fenetres();
    ASSERT_EQ(fenetres.size(), 3u);
    // The last window opened comes first.
    EXPECT_EQ(fenetres[0].poignee, troisieme);
    EXPECT_EQ(fenetres[0].classe, "MozillaDialogClass");
    EXPECT_EQ(fenetres[0].cheminExecutable, kThunderbird);
    EXPECT_EQ(fenetres[1].poignee, deuxieme);
    EXPECT_EQ(fenetres[1].cheminExecutable, kFirefox);
    EXPECT_EQ(fenetres[2].poignee, premiere);
    EXPECT_EQ(Bureau::CheminExecutable(deuxieme), kFirefox);
    EXPECT_EQ(Bureau::CheminExecutable(premiere), kThunderbird);
}

TEST_F(TestsBureau, FermerLesFenetresDUnExecutableLaisseLesAutres) {
    Bureau::OuvreFenetre(kClasseMozilla, kThunderbird);
    const HWND firefox = Bureau::OuvreFenetre(kClasseMozilla, kFirefox);
    Bureau::OuvreFenetre("MozillaDialogClass", kThunderbird);

    // The executable path is compared without regard to case. Both Thunderbird windows are closed
    // whatever their class, and the count (2) is returned.
    EXPECT_EQ(Bureau::FermeFenetresDe("c:\\program files\\mozilla thunderbird\\THUNDERBIRD.EXE"), 2);
    EXPECT_THAT(Poignees(), ElementsAre(firefox));
    EXPECT_EQ(Bureau::FermeFenetresDe(kThunderbird), 0);
    EXPECT_THAT(Poignees(), ElementsAre(firefox));
}

TEST_F(TestsBureau, UneFenetreFermeeResteInconnue) {
    const HWND fermee = Bureau::OuvreFenetre(kClasseMozilla, kThunderbird);
    ASSERT_TRUE(Bureau::FermeFenetre(fermee));

    EXPECT_FALSE(Bureau::FermeFenetre(fermee));
    EXPECT_FALSE(Bureau::FermeFenetre(nullptr));
    EXPECT_TRUE(Bureau::CheminExecutable(fermee).isEmpty());
    const HWND nouvelle = Bureau::OuvreFenetre(kClasseMozilla, kThunderbird);
    EXPECT_NE(nouvelle, nullptr);
    // Handles are not reused: the new window gets a different handle, and the closed one stays
    // unknown.
    EXPECT_NE(nouvelle, fermee);
    EXPECT_TRUE(Bureau::CheminExecutable(fermee).isEmpty());
}

TEST_F(TestsBureau, UnBureauEcritALaMainEstLu) {
    EcrisBureau(R"({"fenetres": [
        {"identifiant": 7, "classe": "MozillaWindowClass",
         "executable": "C:\\Program Files\\Mozilla Firefox\\firefox.exe"},
        {"identifiant": 3, "classe": "MozillaWindowClass",
         "executable": "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe"}]})");

    const HWND enAvant = FindWindowW(u"MozillaWindowClass", nullptr);
    // The first window in the list is the one in front.
    EXPECT_EQ(reinterpret_cast<quintptr>(enAvant), 7u);
    EXPECT_EQ(Bureau::CheminExecutable(enAvant), kFirefox);
    const HWND nouvelle = Bureau::OuvreFenetre("Notepad", "C:\\Windows\\notepad.exe");
    // With no next handle in the file, the next one is one above the highest: ids 7 and 3 give 8,
    // not 4.
    EXPECT_EQ(reinterpret_cast<quintptr>(nouvelle), 8u);
    EXPECT_EQ(Bureau::Fenetres().size(), 3u);
}

TEST_F(TestsBureau, UnBureauCorrompuEstSignaleEtLaisseTelQuel) {
    struct Cas {
        const char* contenu;
        const char* probleme;
    };
    // Whitespace alone counts as an empty file. Handles must fit between 1 and 4294967295, must be
    // unique, and a given next handle must be a positive integer.
    const Cas cas[] = {
        {"{\"fenetres\": [", "JSON invalide à l’octet 15"},
        {"", "fichier vide, le document est perdu"},
        {" \n", "fichier vide, le document est perdu"},
        {"[]", "contenu inattendu (le document n’est pas un objet)"},
        {R"({"fenetres": {}})", "contenu inattendu (« fenetres » n’est pas une liste)"},
        {R"({"fenetres": [{"identifiant": 0, "classe": "C", "executable": "C:\\a.exe"}]})",
         "contenu inattendu (une fenêtre n’a pas d’identifiant entre 1 et 4294967295)"},
        {R"({"fenetres": [{"identifiant": 2, "executable": "C:\\a.exe"}]})",
         "contenu inattendu (une fenêtre n’a pas de classe ou d’exécutable)"},
        {R"({"fenetres": [{"identifiant": 2, "classe": "C", "executable": "C:\\a.exe"},
                          {"identifiant": 2, "classe": "D", "executable": "C:\\b.exe"}]})",
         "contenu inattendu (l’identifiant 2 est donné deux fois)"},
        {R"({"prochainIdentifiant": -4})",
         "contenu inattendu (« prochainIdentifiant » n’est pas un entier positif)"},
    };
    for (const Cas& c : cas) {
        EcrisBureau(c.contenu);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(FindWindowW(nullptr, nullptr), nullptr);
        EXPECT_EQ(Bureau::OuvreFenetre(kClasseMozilla, kThunderbird), nullptr);
        EXPECT_EQ(Bureau::FermeFenetresDe("C:\\a.exe"), 0);
        const std::string ligne = "Bureau : " + FichierBureau().toStdString() + " : " + c.probleme +
                                  " ; le fichier est laissé tel quel\n";
        // Each of the three calls fails and writes its own line, and none of them rewrites the
        // file.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), ligne + ligne + ligne) << c.contenu;
        EXPECT_EQ(LisBureau(), QByteArray(c.contenu));
    }
}

TEST_F(TestsBureau, SansMachineIlNYAAucuneFenetre) {
    // An empty path leaves no machine chosen.
    Machine::Choisis(QString());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Bureau::OuvreFenetre(kClasseMozilla, kThunderbird), nullptr);
    EXPECT_EQ(FindWindowW(u"MozillaWindowClass", nullptr), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Bureau : (sans fichier) : aucune machine n’est choisie\n"
              "Bureau : (sans fichier) : aucune machine n’est choisie\n");
}

TEST_F(TestsBureau, UneFenetreSansClasseOuSansExecutableEstRefusee) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Bureau::OuvreFenetre("", kThunderbird), nullptr);
    EXPECT_EQ(Bureau::OuvreFenetre(kClasseMozilla, ""), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Bureau : une fenêtre demande une classe et le chemin de son exécutable\n"
              "Bureau : une fenêtre demande une classe et le chemin de son exécutable\n");
    // Refused windows never create the file.
    EXPECT_FALSE(QFile::exists(FichierBureau()));
}

} // namespace
