#include "Comparaison.h"
#include "ProgrammesWine.h"
#include "TestWine.h"
#include "Utf16.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Where the stand-in's answer to a call differs from Wine's, and why it is kept.
const std::vector<DifferenceAdmise> kAppelsAdmis = {
    // Windows documents lpSubKey as required; Wine opens the key itself and says it created it.
    {R"~(creation | RegCreateKeyExW(HKCU\"Software\\{racine}", null, 0x20019) = 87)~",
     R"~(creation | RegCreateKeyExW(HKCU\"Software\\{racine}", null, 0x20019) = 0 disposition=1)~",
     "sous-clé nulle"},
    // Given a text whose size leaves out its terminator, Windows looks at the unit
    // just past that size and stores it when it is zero: a read beyond what the
    // caller said it holds. The stand-in keeps to the size given.
    {R"~(types | RegQueryValueExW(HKCU\"Software\\{racine}"\"Types", "ZeroApres", 1024) = 0 type=1 taille=6 donnees=61,00,62,00,63,00 apres=00,00)~",
     R"~(types | RegQueryValueExW(HKCU\"Software\\{racine}"\"Types", "ZeroApres", 1024) = 0 type=1 taille=8 donnees=61,00,62,00,63,00,00,00 apres=cc,cc)~",
     "zéro lu au-delà de la taille donnée"},
    {R"~(types | RegQueryValueExW(HKCU\"Software\\{racine}"\"Types", "ListeZeroApres", 1024) = 0 type=7 taille=6 donnees=61,00,00,00,62,00 apres=00,00)~",
     R"~(types | RegQueryValueExW(HKCU\"Software\\{racine}"\"Types", "ListeZeroApres", 1024) = 0 type=7 taille=8 donnees=61,00,00,00,62,00,00,00 apres=cc,cc)~",
     "zéro lu au-delà de la taille donnée"},
    // Names compare through Qt's case folding, which also takes the Kelvin sign
    // for k and the long s for s; Windows' case table, as Wine has it, does not.
    // The module's names are ASCII.
    {R"~(noms | RegQueryValueExW(HKCU\"Software\\{racine}"\"Noms", "kelvin k", 1024) = 0 type=1 taille=12 donnees=73,00,69,00,67,00,6e,00,65,00,00,00 apres=cc,cc)~",
     R"~(noms | RegQueryValueExW(HKCU\"Software\\{racine}"\"Noms", "kelvin k", 1024) = 2)~",
     "casse hors ASCII"},
    {R"~(noms | RegQueryValueExW(HKCU\"Software\\{racine}"\"Noms", "LONG S", 1024) = 0 type=1 taille=14 donnees=73,00,20,00,6c,00,6f,00,6e,00,67,00,00,00 apres=cc,cc)~",
     R"~(noms | RegQueryValueExW(HKCU\"Software\\{racine}"\"Noms", "LONG S", 1024) = 2)~",
     "casse hors ASCII"},
    // The stand-in's hive file could not keep a line break in a name: refused.
    {R"~(noms | RegSetValueExW(HKCU\"Software\\{racine}"\"Noms", "Ligne\u000aCoupee", 1, 73,00,61,00,75,00,74,00,00,00) = 87)~",
     R"~(noms | RegSetValueExW(HKCU\"Software\\{racine}"\"Noms", "Ligne\u000aCoupee", 1, 73,00,61,00,75,00,74,00,00,00) = 0)~",
     "saut de ligne dans un nom"},
    {R"~(noms | RegDeleteValueW(HKCU\"Software\\{racine}"\"Noms", "Ligne\u000aCoupee") = 2)~",
     R"~(noms | RegDeleteValueW(HKCU\"Software\\{racine}"\"Noms", "Ligne\u000aCoupee") = 0)~",
     "saut de ligne dans un nom"},
    // Windows enumerates values in the order they were made, as the stand-in
    // does; Wine sorts them by name.
    {R"~(enumeration | RegEnumValueW(HKCU\"Software\\{racine}"\"Ordre", 0) = 0 nom="b" type=1 donnees=32,00,00,00)~",
     R"~(enumeration | RegEnumValueW(HKCU\"Software\\{racine}"\"Ordre", 0) = 0 nom="a" type=1 donnees=31,00,00,00)~",
     "ordre des valeurs"},
    {R"~(enumeration | RegEnumValueW(HKCU\"Software\\{racine}"\"Ordre", 1) = 0 nom="a" type=1 donnees=31,00,00,00)~",
     R"~(enumeration | RegEnumValueW(HKCU\"Software\\{racine}"\"Ordre", 1) = 0 nom="b" type=1 donnees=32,00,00,00)~",
     "ordre des valeurs"},
    // The two views at once: documented as exclusive, taken by Wine, refused here.
    {R"~(vues | RegOpenKeyExW(HKLM, "SOFTWARE\\{racine}\\Vue", 0x20319) = 87)~",
     R"~(vues | RegOpenKeyExW(HKLM, "SOFTWARE\\{racine}\\Vue", 0x20319) = 0)~", "deux vues à la fois"},
    // KEY_WOW64_32KEY below an open HKLM\Software key: the stand-in redirects the
    // whole path, Wine only a path given from HKEY_LOCAL_MACHINE. The module always
    // starts from HKEY_LOCAL_MACHINE.
    {R"~(vues | RegQueryValueExW(HKLM\"Software"\"{racine}\\Vue", "Bits", 1024) = 0 type=1 taille=6 donnees=33,00,32,00,00,00 apres=cc,cc)~",
     R"~(vues | RegQueryValueExW(HKLM\"Software"\"{racine}\\Vue", "Bits", 1024) = 0 type=1 taille=6 donnees=36,00,34,00,00,00 apres=cc,cc)~",
     "vue 32 bits sous une clé ouverte"},
    // Windows asks KEY_QUERY_VALUE for RegQueryInfoKeyW, and KEY_CREATE_SUB_KEY of
    // the parent to create a key, as the stand-in does; Wine checks neither.
    {R"~(acces | RegQueryInfoKeyW(HKCU\"Software\\{racine}"\"Types") = 5)~",
     R"~(acces | RegQueryInfoKeyW(HKCU\"Software\\{racine}"\"Types") = 0 souscles=0 nomsouscle=0 classe=0 valeurs=24 nomvaleur=15 donnees=300)~",
     "droits non vérifiés par Wine"},
    {R"~(acces | RegCreateKeyExW(HKCU\"Software\\{racine}"\null, "Interdite", 0xf003f) = 5)~",
     R"~(acces | RegCreateKeyExW(HKCU\"Software\\{racine}"\null, "Interdite", 0xf003f) = 0 disposition=1)~",
     "droits non vérifiés par Wine"},
    {R"~(acces | RegDeleteKeyExW(HKCU\"Software\\{racine}", "Interdite", 0x0) = 2)~",
     R"~(acces | RegDeleteKeyExW(HKCU\"Software\\{racine}", "Interdite", 0x0) = 0)~",
     "droits non vérifiés par Wine"},
};

// Wine's regedit exports a REG_SZ as a quoted text whatever its bytes, so an odd
// size, a missing or inner zero, or no byte at all is lost; and a REG_DWORD of
// two bytes as four, the other two read from its buffer. The stand-in writes
// such values as hex(n): with their exact bytes.
const std::vector<DifferenceAdmise> kExportAdmis = {
    {R"~("NombreCourt"=hex(4):01,02)~", R"~("NombreCourt"=dword:00650201)~", "dword de deux octets"},
    {R"~("TexteImpair"=hex(1):61,00,62)~", R"~("TexteImpair"="")~", "texte de taille impaire"},
    {R"~("TexteLigne"=hex(1):61,00,0d,00,0a,00,62,00,00,00)~", R"~("TexteLigne"="a\r\nb")~",
     "saut de ligne dans un texte"},
    {R"~("TexteSansOctet"=hex(1):)~", R"~("TexteSansOctet"="")~", "texte sans aucun octet"},
    {R"~("TexteSansZero"=hex(1):61,00,62,00,63,00)~", R"~("TexteSansZero"="ab")~", "texte sans zéro final"},
    {R"~("TexteZeroDedans"=hex(1):61,00,00,00,62,00,00,00)~", R"~("TexteZeroDedans"="a")~",
     "zéro dans le texte"},
};

// What regedit makes of those hex(n): lines: it hands their bytes to
// RegSetValueExW, which adds the zero found past a text without one (see
// kAppelsAdmis), and turns an odd-sized hex(1) into other bytes.
const std::vector<DifferenceAdmise> kImportAdmis = {
    {R"~(nom="ListeSansFin" type=7 donnees=61,00,00,00,62,00)~",
     R"~(nom="ListeSansFin" type=7 donnees=61,00,00,00,62,00,00,00)~", "zéro lu au-delà de la taille donnée"},
    {R"~(nom="TexteImpair" type=1 donnees=61,00,62)~", R"~(nom="TexteImpair" type=1 donnees=61,00,00,00,00)~",
     "texte de taille impaire"},
    {R"~(nom="TexteSansZero" type=1 donnees=61,00,62,00,63,00)~",
     R"~(nom="TexteSansZero" type=1 donnees=61,00,62,00,63,00,00,00)~",
     "zéro lu au-delà de la taille donnée"},
};

const std::vector<DifferenceAdmise> kAucune;

// Each run takes its own root keys: the tests share one Wine prefix and may run together.
QString NomRacine() {
    return QStringLiteral("Essai%1").arg(QCoreApplication::applicationPid());
}

// The lines of a .reg file: UTF-16 after its byte-order mark, split at its line
// ends. Nothing else is set aside: regedit and the stand-in write the same
// header, and a blank line after each key.
QStringList LignesReg(const QByteArray& octets) {
    const QString texte = Utf16::DepuisOctets(octets.startsWith("\xFF\xFE") ? octets.mid(2) : octets);
    return Comparaison::Lignes(texte.toUtf8());
}

// The sections of `cle` and of every key below it, with their values and the
// blank line after each.
QStringList Sections(const QStringList& lignes, const QString& cle) {
    QStringList gardees;
    bool dedans = false;
    for (const QString& ligne : lignes) {
        if (ligne.startsWith(QLatin1Char('[')))
            dedans = ligne.compare(QLatin1Char('[') + cle + QLatin1Char(']'), Qt::CaseInsensitive) == 0 ||
                     ligne.startsWith(QLatin1Char('[') + cle + QLatin1Char('\\'), Qt::CaseInsensitive);
        if (dedans)
            gardees << ligne;
    }
    return gardees;
}

QByteArray Lis(const QString& chemin) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

class TestsRegistreWine : public TestWine {
protected:
    QStringList JoueLinux(const QStringList& options = {}) const {
        return Lignes(ProgrammesWine::LanceSurMachine(QStringLiteral("ScenariosRegistre"),
                                                      QStringList{NomRacine()} + options, Racine()));
    }

    QStringList JoueWine(const QStringList& options = {}) const {
        return Lignes(ProgrammesWine::LanceSousWine(
            ProgrammesWine::ProgrammeWindows(QStringLiteral("ScenariosRegistre")),
            QStringList{NomRacine()} + options));
    }

    // What wine64 regedit /E writes for one key.
    QStringList ExportWine(const QString& cle) const {
        const QString fichier = Racine() + QStringLiteral("/export.reg");
        QFile::remove(fichier);
        EXPECT_EQ(ProgrammesWine::Echec(ProgrammesWine::LanceSousWine(
                      QStringLiteral("regedit"),
                      {QStringLiteral("/E"), ProgrammesWine::CheminWindows(fichier), cle})),
                  QString());
        return LignesReg(Lis(fichier));
    }

    // The stand-in's hive file cut to what regedit exports of one key: the header
    // and its blank line, then the sections of the key and of every key below it.
    QStringList Ruche(const QString& fichier, const QString& cle) const {
        const QStringList lignes = LignesReg(Lis(Racine() + QStringLiteral("/registre/") + fichier));
        return lignes.mid(0, 2) + Sections(lignes, cle);
    }

    static QStringList Lignes(const ProgrammesWine::Sortie& sortie) {
        EXPECT_EQ(ProgrammesWine::Echec(sortie), QString());
        return Comparaison::Lignes(sortie.sortie);
    }
};

TEST_F(TestsRegistreWine, ChaqueAppelDonneLeMemeResultatQueWindows) {
    const QStringList linux = JoueLinux();
    const QStringList windows = JoueWine();
    ASSERT_GT(windows.size(), 250);
    EXPECT_EQ(Comparaison::Ecarts(linux, windows, kAppelsAdmis, NomRacine()).join(QLatin1Char('\n')),
              QString());
}

TEST_F(TestsRegistreWine, LesScenariosLaissentLesMemesClesEtValeurs) {
    JoueLinux();
    JoueWine();
    const QStringList linux = JoueLinux({QStringLiteral("releve")});
    const QStringList windows = JoueWine({QStringLiteral("releve")});
    ASSERT_GT(windows.size(), 40);
    EXPECT_EQ(Comparaison::Ecarts(linux, windows).join(QLatin1Char('\n')), QString());
}

TEST_F(TestsRegistreWine, LaRucheSEcritCommeRegeditExporte) {
    JoueLinux();
    JoueWine();
    const QString cles[][2] = {
        {QStringLiteral("HKCU.reg"), QStringLiteral("HKEY_CURRENT_USER\\Software\\") + NomRacine()},
        {QStringLiteral("HKLM.reg"), QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\") + NomRacine()},
        {QStringLiteral("HKLM.reg"),
         QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\") + NomRacine()},
    };
    for (const auto& [fichier, cle] : cles) {
        SCOPED_TRACE(cle.toStdString());
        const QStringList windows = ExportWine(cle);
        ASSERT_FALSE(windows.isEmpty());
        const auto& admises = fichier == QLatin1String("HKCU.reg") ? kExportAdmis : kAucune;
        EXPECT_EQ(Comparaison::Ecarts(Ruche(fichier, cle), windows, admises).join(QLatin1Char('\n')),
                  QString());
    }
}

TEST_F(TestsRegistreWine, RegeditImporteLaRucheEcriteAvecLesMemesValeurs) {
    JoueLinux();
    for (const QString& fichier : {QStringLiteral("HKCU.reg"), QStringLiteral("HKLM.reg")}) {
        const QString chemin = Racine() + QStringLiteral("/registre/") + fichier;
        ASSERT_EQ(
            ProgrammesWine::Echec(ProgrammesWine::LanceSousWine(
                QStringLiteral("regedit"), {QStringLiteral("/S"), ProgrammesWine::CheminWindows(chemin)})),
            QString());
    }
    const QStringList linux = JoueLinux({QStringLiteral("releve")});
    const QStringList windows = JoueWine({QStringLiteral("releve")});
    ASSERT_GT(windows.size(), 40);
    EXPECT_EQ(Comparaison::Ecarts(linux, windows, kImportAdmis).join(QLatin1Char('\n')), QString());
}

} // namespace
