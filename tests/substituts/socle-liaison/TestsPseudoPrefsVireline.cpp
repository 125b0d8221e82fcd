/*
 * Tests PseudoPrefsVireline, a store of boolean preferences kept as JSON in pseudoprefs.json under
 * the machine's agent folder. Tests read and write through the class in this process, plant or
 * read the file's bytes directly, or run the AidePseudoPrefs program on the same machine to read
 * and write from another process. Messages written to stderr are captured and compared in full. A
 * store that is damaged, oversized or not a regular file must stay byte for byte as it was.
 */
#include "EntreesHostiles.h"
#include "Machine.h"
#include "MachineDeTest.h"
#include "PseudoPrefsVireline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kMarque = "zarozezs.Thunderbird.Multiversions.x86.IC";

class TestsPseudoPrefsVireline : public MachineDeTest {
protected:
    QString Magasin() const { return Machine::DossierAgent() + "/pseudoprefs.json"; }

    // Creates the agent folder first, so a store can be planted before the code under test has
    // written anything.
    void EcrisMagasin(const QByteArray& contenu) const {
        ASSERT_TRUE(QDir().mkpath(Machine::DossierAgent()));
        QFile f(Magasin());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(contenu), contenu.size());
    }

    // An absent store reads as empty bytes.
    QByteArray LisMagasin() const {
        QFile f(Magasin());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The helper program on this machine, started with `arguments`.
    void Demarre(QProcess& aide, const QStringList& arguments) const {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert("VIRELINE_MACHINE", Racine());
        aide.setProcessEnvironment(environnement);
        aide.start(Binaire("AidePseudoPrefs"), arguments);
        // A start failure ends only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(aide.waitForStarted(30000)) << aide.errorString().toStdString();
    }

    // Runs the helper to its end; answers what it printed.
    QString Aide(const QStringList& arguments) const {
        QProcess aide;
        Demarre(aide, arguments);
        // EXPECT rather than ASSERT, so whatever was printed is still returned and compared.
        EXPECT_TRUE(aide.waitForFinished(60000));
        EXPECT_EQ(aide.exitCode(), 0) << aide.readAllStandardError().toStdString();
        return QString::fromUtf8(aide.readAllStandardOutput());
    }

    static QString Encode(const std::string& cle) {
        // Percent-encoding keeps non-ASCII and zero bytes intact as an argument; for example,
        // "Été" becomes %C3%89t%C3%A9.
        return QByteArray::fromStdString(cle).toPercentEncoding();
    }
};

TEST_F(TestsPseudoPrefsVireline, UneCleJamaisEcriteDonneLeDefaut) {
    // Both defaults come back unchanged, and a read alone creates no store file.
    EXPECT_FALSE(PseudoPrefsVireline::DonneValeurPrefBooleen(kMarque, false));
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen(kMarque, true));
    EXPECT_TRUE(PseudoPrefsVireline::DonneCles().empty());
    EXPECT_FALSE(QFile::exists(Magasin()));
}

TEST_F(TestsPseudoPrefsVireline, LesClesSontPrisesTellesQuelles) {
    struct Cas {
        std::string cle;
        bool valeur;
    };
    const Cas cas[] = {
        {kMarque, true},
        {"Zarozezs.thunderbird.multiversions.x86.ic", false},
        {"zarozezs.Thunderbird.Été.x86.Ajout.2", true},
        {"a/b\\c=d;e[f]", false},
        {" espaces ", true},
        {std::string("nul\0au milieu", 13), true},
    };
    for (const Cas& c : cas)
        ASSERT_TRUE(PseudoPrefsVireline::EcrisValeurPrefBooleen(c.cle, c.valeur));
    for (const Cas& c : cas) {
        // Each read passes the opposite default, so only the stored value can pass.
        EXPECT_EQ(PseudoPrefsVireline::DonneValeurPrefBooleen(c.cle, !c.valeur), c.valeur) << c.cle;
    }
    // Keys come back in byte order: the space first, upper-case Z before lower-case a, and
    // "…Multiversions…" before "…Été…" because M is below the first byte of É in UTF-8.
    EXPECT_THAT(PseudoPrefsVireline::DonneCles(),
                ElementsAre(" espaces ", "Zarozezs.thunderbird.multiversions.x86.ic", "a/b\\c=d;e[f]",
                            std::string("nul\0au milieu", 13), kMarque,
                            "zarozezs.Thunderbird.Été.x86.Ajout.2"));
}

TEST_F(TestsPseudoPrefsVireline, LaDerniereValeurEcriteEstLue) {
    ASSERT_TRUE(PseudoPrefsVireline::EcrisValeurPrefBooleen(kMarque, true));
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen(kMarque, false));
    ASSERT_TRUE(PseudoPrefsVireline::EcrisValeurPrefBooleen(kMarque, false));
    EXPECT_FALSE(PseudoPrefsVireline::DonneValeurPrefBooleen(kMarque, true));

    // Removing also counts as success when the key is already gone, as the second call shows.
    EXPECT_TRUE(PseudoPrefsVireline::EnleveValeurPref(kMarque));
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen(kMarque, true));
    EXPECT_TRUE(PseudoPrefsVireline::EnleveValeurPref(kMarque));
    EXPECT_TRUE(PseudoPrefsVireline::DonneCles().empty());
}

TEST_F(TestsPseudoPrefsVireline, UneCleVideOuQuiNEstPasDeLUtf8EstRefusee) {
    struct Cas {
        std::string cle;
        const char* message;
    };
    const Cas cas[] = {
        {"", "Pseudo-préférences : une clé vide est refusée\n"},
        {"zarozezs.\xff\xfe", "Pseudo-préférences : clé refusée, ce n’est pas un texte UTF-8 valide\n"},
        {"\xc3", "Pseudo-préférences : clé refusée, ce n’est pas un texte UTF-8 valide\n"},
    };
    for (const Cas& c : cas) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(PseudoPrefsVireline::EcrisValeurPrefBooleen(c.cle, true));
        EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen(c.cle, true));
        EXPECT_FALSE(PseudoPrefsVireline::EnleveValeurPref(c.cle));
        const std::string message = c.message;
        // Each of the three calls prints the message once, so it appears three times.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), message + message + message);
    }
    // Refused keys never cause a store file to be created.
    EXPECT_FALSE(QFile::exists(Magasin()));
}

TEST_F(TestsPseudoPrefsVireline, UnMagasinCorrompuEstSignaleEtJamaisReecrit) {
    struct Cas {
        QByteArray contenu;
        const char* probleme;
    };
    const Cas cas[] = {
        {"{\"zarozezs.a\": tru", "JSON invalide à l’octet 19"},
        {"[true]", "contenu inattendu (le document n’est pas un objet)"},
        {"{\"zarozezs.a\": true, \"zarozezs.b\": 1}",
         "contenu inattendu (la valeur de « zarozezs.b » n’est pas un booléen)"},
        {"{\"zarozezs.a\": true, \"x\": " + QByteArray(101, '[') + QByteArray(101, ']') + "}",
         "JSON imbriqué sur plus de 100 niveaux"},
        {"{" + QByteArray(1024 * 1024 - 1, ' ') + "}", "fichier trop grand : 1048577 octets, 1 Mio au plus"},
    };
    for (const Cas& c : cas) {
        EcrisMagasin(c.contenu);
        ::testing::internal::CaptureStderr();
        // Reads return whatever default is asked, the write is refused, and each of the three
        // calls reports the problem once.
        EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen("zarozezs.a", true));
        EXPECT_FALSE(PseudoPrefsVireline::DonneValeurPrefBooleen("zarozezs.a", false));
        EXPECT_FALSE(PseudoPrefsVireline::EcrisValeurPrefBooleen("zarozezs.a", false));
        const std::string ligne = "Pseudo-préférences : " + Magasin().toStdString() + " : " + c.probleme +
                                  " ; le fichier est laissé tel quel\n";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), ligne + ligne + ligne);
        // The store must keep its exact damaged bytes.
        EXPECT_EQ(LisMagasin(), c.contenu);
    }
}

// A link or a special file in place of the store: nothing is read through it,
// nothing written, and the reader gets the defaults at once.
TEST_F(TestsPseudoPrefsVireline, UnMagasinQuiNEstPasUnFichierOrdinaireEstRefuse) {
    // A folder outside the machine whose content is compared at the end, to show that nothing was
    // written through the link.
    const Sentinelle dehors;
    const auto avant = dehors.Contenu();
    struct Cas {
        std::function<void()> abime;
        const char* probleme;
    };
    const Cas cas[] = {
        {[&] { EntreesHostiles::CreeLien(dehors.Chemin() + "/garde.txt", Magasin()); },
         "c’est un lien symbolique, il n’est pas suivi"},
        {[&] { EntreesHostiles::CreeTube(Magasin()); }, "c’est un tube nommé, pas un fichier ordinaire"},
    };
    for (const Cas& c : cas) {
        c.abime();
        // The entry's description is taken before the calls and compared after them, to show the
        // link or pipe was left as it was.
        const QByteArray entree = EntreesHostiles::Decrit(Magasin());
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen("zarozezs.a", true));
        EXPECT_FALSE(PseudoPrefsVireline::EcrisValeurPrefBooleen("zarozezs.a", false));
        const std::string ligne = "Pseudo-préférences : " + Magasin().toStdString() + " : " + c.probleme +
                                  " ; le fichier est laissé tel quel\n";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), ligne + ligne);
        EXPECT_EQ(EntreesHostiles::Decrit(Magasin()), entree);
    }
    EXPECT_EQ(dehors.Contenu(), avant);
}

// The store is written indented: a compact store just under the limit would
// come out over it, and then be refused by every reader. It is not written.
TEST_F(TestsPseudoPrefsVireline, UnMagasinQuiDepasseraitSaLimiteNEstPasEcrit) {
    std::string texte = "{";
    // Keys are added until the text reaches 1,000,000 bytes, just under 1 MiB, and then the last
    // comma becomes the closing brace.
    for (int i = 0; texte.size() < 1000 * 1000; ++i)
        texte += "\"zarozezs.cle." + std::to_string(i) + "\":true,";
    texte.back() = '}';
    const QByteArray contenu = QByteArray::fromStdString(texte);
    ASSERT_LE(contenu.size(), 1024 * 1024);
    EcrisMagasin(contenu);
    // The compact store is still accepted by a reader.
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen("zarozezs.cle.0", false));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PseudoPrefsVireline::EcrisValeurPrefBooleen("zarozezs.nouvelle", true));
    EXPECT_THAT(
        ::testing::internal::GetCapturedStderr(),
        ::testing::MatchesRegex("Pseudo-préférences : " + Magasin().toStdString() +
                                " : écriture refusée : le document ferait [0-9]+ octets, 1 Mio au plus ; "
                                "le fichier est laissé tel quel\n"));
    EXPECT_EQ(LisMagasin(), contenu);
    // After the refused write, the store is still whole and readable.
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen("zarozezs.cle.0", false));
}

// The parsed store is kept while its bytes stay the same: a store rewritten in
// place, to the same size and within the same instant, is still read anew.
TEST_F(TestsPseudoPrefsVireline, UnMagasinRecritEnPlaceEstRelu) {
    EcrisMagasin("{\"zarozezs.a\": true}");
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen("zarozezs.a", false));
    // Both stores are 20 bytes long and differ only in one key letter, so their size alone cannot
    // tell them apart.
    EcrisMagasin("{\"zarozezs.b\": true}");
    EXPECT_FALSE(PseudoPrefsVireline::DonneValeurPrefBooleen("zarozezs.a", false));
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen("zarozezs.b", false));
}

TEST_F(TestsPseudoPrefsVireline, CeQuUnProcessusEcritEstLuParUnAutre) {
    const std::string cle = "zarozezs.Thunderbird.Multiversions.x86.Ajout.Été";
    // The helper prints "absente" for a key never written and "1" for true.
    EXPECT_EQ(Aide({"lis", Encode(cle)}), "absente");

    ASSERT_TRUE(PseudoPrefsVireline::EcrisValeurPrefBooleen(cle, true));
    EXPECT_EQ(Aide({"lis", Encode(cle)}), "1");

    // A helper's write to an existing key and to a new one are both seen by this process's next
    // read.
    Aide({"ecris", Encode(cle), "0"});
    EXPECT_FALSE(PseudoPrefsVireline::DonneValeurPrefBooleen(cle, true));
    Aide({"ecris", Encode(kMarque), "1"});
    EXPECT_TRUE(PseudoPrefsVireline::DonneValeurPrefBooleen(kMarque, false));
}

TEST_F(TestsPseudoPrefsVireline, DeuxProcessusQuiEcriventEnMemeTempsNePerdentRien) {
    constexpr int kNombre = 150;
    QProcess premier;
    QProcess second;
    Demarre(premier, {"serie", "premier.", QString::number(kNombre)});
    Demarre(second, {"serie", "second.", QString::number(kNombre)});
    // Both start writing only once both are running.
    for (QProcess* aide : {&premier, &second}) {
        // Closing the write channel after "go" leaves the helper nothing more to read.
        aide->write("go\n");
        ASSERT_TRUE(aide->waitForBytesWritten(30000));
        aide->closeWriteChannel();
    }
    for (QProcess* aide : {&premier, &second}) {
        ASSERT_TRUE(aide->waitForFinished(120000));
        EXPECT_EQ(aide->exitCode(), 0) << aide->readAllStandardError().toStdString();
    }

    // Each helper writes 150 keys, so any lost write would lower the count.
    EXPECT_EQ(PseudoPrefsVireline::DonneCles().size(), 2u * kNombre);
    std::vector<std::string> perdues;
    for (const char* prefixe : {"premier.", "second."}) {
        for (int i = 0; i < kNombre; ++i) {
            const std::string cle = prefixe + std::to_string(i);
            // Even indexes must read true and odd ones false, and the default asked is always the
            // opposite, so a missing key counts as lost. For example, index 0 is read with default
            // false and must give true.
            if (PseudoPrefsVireline::DonneValeurPrefBooleen(cle, i % 2 != 0) != (i % 2 == 0))
                perdues.push_back(cle);
        }
    }
    EXPECT_THAT(perdues, IsEmpty());
}

} // namespace
