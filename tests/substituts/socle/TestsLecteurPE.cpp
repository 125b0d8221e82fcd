/*
 * Tests LecteurPE, the reader of executable headers and resources, on built sample executables and
 * on copies damaged with the abime helpers. The sound files must give their fixed version, a
 * resource by type and ID, and an icon file rebuilt from the icon group that matches the source
 * .ico byte for byte. Each damaged header must make the reader invalid, with one exact error text
 * and no resource. The last test overwrites every aligned word, and the reader must then return
 * either nothing or the true answer, with any rebuilt icon still consistent.
 */
#include "ExecutablesAbimes.h"
#include "LecteurPE.h"
#include "MachineDeTest.h"

#include <QFile>

namespace {

using abime::AvecDouble;
using abime::AvecMot;

QByteArray LisHote(const QString& chemin) {
    QFile f(chemin);
    // An empty array stands for a file that could not be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Executable(const char* nom) {
    const QByteArray octets = LisHote(Binaire(QStringLiteral("pe/") + nom));
    // Fails the current test with the sample's name when the file is missing or empty, yet still
    // returns the empty bytes.
    EXPECT_FALSE(octets.isEmpty()) << nom;
    return octets;
}

// A .ico whose directory and images all lie inside its bytes.
::testing::AssertionResult EstIcoCoherent(const QByteArray& ico) {
    // ICONDIR layout: a reserved word 0, type 1 for icons, then the image count at offset 4. Each
    // 16-byte entry that follows holds the image size at offset 8 and the image position at offset
    // 12.
    if (ico.size() < 6 || abime::Mot(ico, 0) != 0 || abime::Mot(ico, 2) != 1)
        return ::testing::AssertionFailure() << "ICONDIR invalide";
    const int nombre = abime::Mot(ico, 4);
    if (nombre == 0 || 6 + 16 * nombre > ico.size())
        return ::testing::AssertionFailure() << "répertoire de " << nombre << " icônes";
    for (int i = 0; i < nombre; ++i) {
        const qint64 taille = abime::Double(ico, 6 + 16 * i + 8);
        const qint64 position = abime::Double(ico, 6 + 16 * i + 12);
        // An image must start after the whole directory and end within the array. Size and
        // position are held as qint64, so adding them cannot wrap.
        if (position < 6 + 16 * nombre || position + taille > ico.size())
            return ::testing::AssertionFailure() << "image " << i << " hors du fichier";
    }
    return ::testing::AssertionSuccess();
}

bool VersionsEgales(const LecteurPE::VersionFixe& a, const LecteurPE::VersionFixe& b) {
    return a.fichierHaute == b.fichierHaute && a.fichierBasse == b.fichierBasse &&
           a.produitHaute == b.produitHaute && a.produitBasse == b.produitBasse;
}

TEST(LecteurPE, LitLaVersionEtLIconeDesExecutablesConstruits) {
    struct Cas {
        const char* executable;
        std::optional<LecteurPE::VersionFixe> version;
        bool icone;
    };
    // The second sample has a version but no icon; the third has an icon but no version resource.
    const Cas cas[] = {
        {"thunderbird.exe", LecteurPE::VersionFixe{0x005B000D, 0x00010000, 0x005B000D, 0x00010000}, true},
        {"thunderbird78.exe", LecteurPE::VersionFixe{0x004E0000, 0, 0x004E0000, 0}, false},
        {"sansversion.exe", std::nullopt, true},
    };
    const QByteArray ico = LisHote(Donnee("pe/icone.ico"));
    for (const Cas& c : cas) {
        const LecteurPE lecteur(Executable(c.executable));
        EXPECT_TRUE(lecteur.EstValide()) << c.executable << " : " << lecteur.DonneErreur().toStdString();
        const std::optional<LecteurPE::VersionFixe> version = lecteur.DonneVersionFixe();
        ASSERT_EQ(version.has_value(), c.version.has_value()) << c.executable;
        if (version) {
            EXPECT_TRUE(VersionsEgales(*version, *c.version)) << c.executable;
        }
        // The icon file the executable was built from comes back byte for byte.
        EXPECT_EQ(lecteur.DonneFichierIcone(), c.icone ? ico : QByteArray()) << c.executable;
    }
}

TEST(LecteurPE, TrouveUneRessourceParTypeEtParNom) {
    const LecteurPE lecteur(Executable("thunderbird.exe"));
    const QByteArray ico = LisHote(Donnee("pe/icone.ico"));
    // The second icon of the file: 32x32, its image after the first one's.
    const int position = static_cast<int>(abime::Double(ico, 6 + 16 + 12));
    const int taille = static_cast<int>(abime::Double(ico, 6 + 16 + 8));
    EXPECT_EQ(lecteur.DonneRessource(LecteurPE::TypeIcone, 2), ico.mid(position, taille));
    EXPECT_FALSE(lecteur.DonneRessource(LecteurPE::TypeIcone, 4).has_value());
    EXPECT_FALSE(lecteur.DonneRessource(LecteurPE::TypeVersion, 2).has_value());
    // There is no resource of type 24 at all, whatever the name.
    EXPECT_FALSE(lecteur.DonneRessource(24).has_value());
    // The icon group is named, not numbered.
    EXPECT_TRUE(lecteur.DonneRessource(LecteurPE::TypeGroupeIcones).has_value());
    EXPECT_FALSE(lecteur.DonneRessource(LecteurPE::TypeGroupeIcones, 1).has_value());
}

TEST(LecteurPE, NommeCeQuiRendLesEntetesIllisibles) {
    const QByteArray sain = Executable("thunderbird.exe");
    const abime::PlanPE p = abime::Plan(sain);
    const auto sansSections = [&](quint16 tailleOptionnel) {
        // Setting the section count to zero lets the optional header size change without pushing
        // the section table outside the file, so only the optional header checks can fail.
        return AvecMot(AvecMot(sain, p.pe + 6, 0), p.pe + 20, tailleOptionnel);
    };
    struct Cas {
        const char* nom;
        QByteArray octets;
        const char* erreur;
    };
    // Offsets follow the PE layout: e_lfanew at 0x3C, the section count at pe + 6, the optional
    // header size at pe + 20 and its magic at pe + 24. Each case damages one field or truncates
    // the file, either one byte short of the end of the section table or one byte short of the
    // last section, .rsrc.
    const Cas cas[] = {
        {"vide", QByteArray(), "trop court pour un en-tête MS-DOS"},
        {"texte", QByteArray(100, 'a'), "pas de signature MZ"},
        {"e_lfanew au-delà", AvecDouble(sain, 0x3C, static_cast<quint32>(sain.size() - 20)),
         "en-tête PE hors du fichier"},
        {"signature PE", AvecMot(sain, p.pe, 0x454E), "pas de signature PE"},
        {"en-tête optionnel", AvecMot(sain, p.pe + 20, 0xFFFF), "en-tête optionnel hors du fichier"},
        {"sections", AvecMot(sain, p.pe + 6, 97), "nombre de sections aberrant : 97"},
        {"table des sections", sain.left(p.finSections - 1), "table des sections hors du fichier"},
        {"dernière section", sain.left(sain.size() - 1), "section « .rsrc » hors du fichier"},
        {"magic", AvecMot(sain, p.pe + 24, 0x107), "en-tête optionnel ni PE32 ni PE32+"},
        {"en-tête optionnel court", sansSections(100), "en-tête optionnel trop court"},
        {"répertoire des ressources", sansSections(112 + 20),
         "répertoire des ressources hors de l’en-tête optionnel"},
        {"ressources", AvecDouble(sain, p.repertoire, 0x00100000),
         "répertoire des ressources hors des sections"},
    };
    for (const Cas& c : cas) {
        const LecteurPE lecteur(c.octets);
        EXPECT_FALSE(lecteur.EstValide()) << c.nom;
        EXPECT_EQ(lecteur.DonneErreur().toStdString(), c.erreur) << c.nom;
        // An invalid reader gives no resource at all, not even a partial one.
        EXPECT_FALSE(lecteur.DonneRessource(LecteurPE::TypeVersion).has_value()) << c.nom;
    }
}

TEST(LecteurPE, SansRepertoireDeRessourcesRienNEstTrouve) {
    const QByteArray sain = Executable("thunderbird.exe");
    const abime::PlanPE p = abime::Plan(sain);
    for (const QByteArray& octets :
         {AvecDouble(sain, p.nombreRepertoires, 2), AvecDouble(sain, p.repertoire, 0)}) {
        const LecteurPE lecteur(octets);
        EXPECT_TRUE(lecteur.EstValide()) << lecteur.DonneErreur().toStdString();
        EXPECT_FALSE(lecteur.DonneVersionFixe().has_value());
        EXPECT_TRUE(lecteur.DonneFichierIcone().isEmpty());
    }
}

TEST(LecteurPE, UneIconeAbsenteLaisseLesAutres) {
    const QByteArray sain = Executable("thunderbird.exe");
    const abime::PlanPE p = abime::Plan(sain);
    // The group's second entry names an icon that does not exist.
    const QByteArray octets =
        AvecMot(sain, abime::Donnees(sain, p, LecteurPE::TypeGroupeIcones) + 6 + 14 + 12, 9);
    const QByteArray ico = LecteurPE(octets).DonneFichierIcone();
    ASSERT_TRUE(EstIcoCoherent(ico));
    ASSERT_EQ(abime::Mot(ico, 4), 2);
    // The first and last images survive, with widths 16 and 48 in byte 0 of their directory
    // entries; only the second image, which no longer exists, is dropped.
    EXPECT_EQ(ico.at(6), 16);
    EXPECT_EQ(ico.at(6 + 16), 48);
}

// Every word of a sound executable overwritten with values that make offsets,
// sizes, counts and directory links absurd: the reader answers nothing or the
// truth, and a rebuilt icon file always holds together.
TEST(LecteurPE, ChaqueMotAbimeDonneRienOuLaVerite) {
    const QByteArray sain = Executable("thunderbird.exe");
    const abime::PlanPE p = abime::Plan(sain);
    const LecteurPE::VersionFixe vraie = *LecteurPE(sain).DonneVersionFixe();
    const int version = abime::Donnees(sain, p, LecteurPE::TypeVersion);
    // The version resource begins with its own length word, so the range from version to
    // finVersion spans its data.
    const int finVersion = version + abime::Mot(sain, version);
    for (int position = 0; position + 4 <= sain.size(); position += 4) {
        // Four values are tried: the sign bit alone, all ones, just under 2^31, and a small 16.
        for (const quint32 valeur : {0x80000000u, 0xFFFFFFFFu, 0x7FFFFFF0u, 0x00000010u}) {
            const LecteurPE lecteur(AvecDouble(sain, position, valeur));
            const std::optional<LecteurPE::VersionFixe> lue = lecteur.DonneVersionFixe();
            // A damaged word inside the version data may rightly change the answer. Only a word
            // lying entirely outside that data must leave any version read equal to the true one.
            if (lue && (position + 4 <= version || position >= finVersion)) {
                EXPECT_TRUE(VersionsEgales(*lue, vraie)) << "mot " << position << " = " << valeur;
            }
            const QByteArray ico = lecteur.DonneFichierIcone();
            if (!ico.isEmpty()) {
                EXPECT_TRUE(EstIcoCoherent(ico)) << "mot " << position << " = " << valeur;
            }
        }
    }
}

} // namespace
