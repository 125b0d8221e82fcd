/*
 * Tests how DonneNomEXEAPartirHWND turns a window opened on the simulated desktop (Bureau) into
 * its executable name in upper case, either as the full path or as the file name alone. Closed,
 * null or never-opened handles give false and an empty name. A local helper repeats the module's
 * check for a running client, and shows that a newer Mozilla window hides an older one until it is
 * closed. The last test ties RoutinesVista's elevation to the value set through
 * Processus::MetsEleve.
 */
#include "Bureau.h"
#include "FenetresWin32.h"
#include "MachineDeTest.h"
#include "Processus.h"
#include "RoutinesFenetres.h"
#include "RoutinesVista.h"

namespace {

const char* const kThunderbird = "C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe";

class TestsRoutinesFenetres : public MachineDeTest {};

TEST_F(TestsRoutinesFenetres, LeNomDeLExecutableFinitParSonNomDeFichierEnMajuscules) {
    struct Cas {
        const char* executable;
        bool cheminComplet;
        const char* attendu;
    };
    // Accented letters are upper-cased too (é becomes É), and for a name with no extension under a
    // dotted folder, only the last component is kept.
    const Cas cas[] = {
        {kThunderbird, true, "C:\\Program Files\\Mozilla Thunderbird\\THUNDERBIRD.EXE"},
        {kThunderbird, false, "THUNDERBIRD.EXE"},
        {"C:\\postbox.exe", true, "C:\\POSTBOX.EXE"},
        {"C:\\Programmes\\Éditeur\\éditeur.exe", true, "C:\\Programmes\\Éditeur\\ÉDITEUR.EXE"},
        {"D:\\outils.v2\\Courrier", false, "COURRIER"},
    };
    for (const Cas& c : cas) {
        const HWND fenetre = Bureau::OuvreFenetre("MozillaWindowClass", QString::fromUtf8(c.executable));
        UniChaine nom;
        EXPECT_TRUE(DonneNomEXEAPartirHWND(fenetre, nom, c.cheminComplet)) << c.executable;
        EXPECT_EQ(nom, UniChaine(c.attendu));
    }
}

TEST_F(TestsRoutinesFenetres, UneFenetreInconnueNeDonneAucunNom) {
    const HWND fermee = Bureau::OuvreFenetre("MozillaWindowClass", kThunderbird);
    Bureau::FermeFenetre(fermee);
    // 0xFFFFFFFF is a handle that was never opened, unlike the closed one, which did exist.
    for (HWND fenetre : {fermee, static_cast<HWND>(nullptr), reinterpret_cast<HWND>(quintptr{0xFFFFFFFF})}) {
        // Starting from a non-empty name shows that a failed lookup clears it rather than leaving
        // the old text.
        UniChaine nom("reste d’un appel précédent");
        EXPECT_FALSE(DonneNomEXEAPartirHWND(fenetre, nom, true));
        EXPECT_TRUE(nom.EstVide());
    }
}

// What the module does to tell whether a client runs: only the window in front is examined.
bool ClientEnExecution(const UniChaine& executable) {
    const HWND fenetre = FindWindowW(u"MozillaWindowClass", nullptr);
    UniChaine nom;
    return fenetre && DonneNomEXEAPartirHWND(fenetre, nom, true) && nom.TerminePar(executable);
}

TEST_F(TestsRoutinesFenetres, SeuleLaFenetreMozillaEnAvantDitQuelClientTourne) {
    // No window is open yet, so FindWindowW returns null and the helper stops before asking for a
    // name.
    EXPECT_FALSE(ClientEnExecution("THUNDERBIRD.EXE"));
    const HWND thunderbird = Bureau::OuvreFenetre("MozillaWindowClass", kThunderbird);
    EXPECT_TRUE(ClientEnExecution("THUNDERBIRD.EXE"));
    const HWND firefox =
        Bureau::OuvreFenetre("MozillaWindowClass", "C:\\Program Files\\Mozilla Firefox\\firefox.exe");
    // Thunderbird's window is still open, but Firefox now stands in front and is the only window
    // examined.
    EXPECT_FALSE(ClientEnExecution("THUNDERBIRD.EXE"));
    EXPECT_TRUE(ClientEnExecution("FIREFOX.EXE"));
    Bureau::FermeFenetre(firefox);
    // Closing Firefox brings Thunderbird back to the front.
    EXPECT_TRUE(ClientEnExecution("THUNDERBIRD.EXE"));
    Bureau::FermeFenetre(thunderbird);
    EXPECT_FALSE(ClientEnExecution("THUNDERBIRD.EXE"));
}

TEST(TestsRoutinesVista, LElevationEstCelleDuProcessus) {
    const bool avant = Processus::EstEleve();
    Processus::MetsEleve(true);
    EXPECT_TRUE(RoutinesVista::DonneEstEleve());
    Processus::MetsEleve(false);
    EXPECT_FALSE(RoutinesVista::DonneEstEleve());
    // The earlier state is restored so that later tests see the process as it was.
    Processus::MetsEleve(avant);
}

} // namespace
