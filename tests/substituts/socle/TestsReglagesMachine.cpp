#include "EntreesHostiles.h"
#include "Machine.h"
#include "MachineDeTest.h"
#include "ReglagesMachine.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace {

class TestsReglagesMachine : public MachineDeTest {};

// QSettings would follow a link and wait on a FIFO: a settings file that is not
// a regular file of the machine is refused, the defaults answer and nothing is
// written.
TEST_F(TestsReglagesMachine, UnFichierDeReglagesQuiNEstPasOrdinaireEstRefuse) {
    const Sentinelle dehors;
    for (const auto& [nom, texte] :
         {std::pair<const char*, QByteArray>{"/reglages.ini", "[agent]\nlangue=3\n"},
          {"/machine.ini", "[machine]\nutilisateur=Dehors\n"}}) {
        QFile f(dehors.Chemin() + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    const auto avant = dehors.Contenu();
    struct Cas {
        const char* fichier;
        std::function<void(const QString&)> abime;
        QString raison;
    };
    const Cas cas[] = {
        {"agent/reglages.ini",
         [&](const QString& chemin) { EntreesHostiles::CreeLien(dehors.Chemin() + "/reglages.ini", chemin); },
         "c’est un lien symbolique, il n’est pas suivi"},
        {"agent/reglages.ini", [](const QString& chemin) { EntreesHostiles::CreeTube(chemin); },
         "c’est un tube nommé, pas un fichier ordinaire"},
        {"agent/reglages.ini",
         [](const QString& chemin) {
             QFile f(chemin);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[agent]\nlangue=3\n" + QByteArray(1024 * 1024, ';'));
         },
         "fichier trop grand : 1048593 octets, 1 Mio au plus"},
        {"machine.ini",
         [&](const QString& chemin) { EntreesHostiles::CreeLien(dehors.Chemin() + "/machine.ini", chemin); },
         "c’est un lien symbolique, il n’est pas suivi"},
        {"machine.ini", [](const QString& chemin) { EntreesHostiles::CreeTube(chemin); },
         "c’est un tube nommé, pas un fichier ordinaire"},
    };
    int numero = 0;
    for (const Cas& c : cas) {
        // A machine per case: QSettings keeps what it read of a file it saw before.
        Machine::Choisis(Racine() + "/cas" + QString::number(++numero));
        const QString chemin = Machine::Dossier() + "/" + c.fichier;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(chemin).absolutePath()));
        c.abime(chemin);
        const QByteArray entree = EntreesHostiles::Decrit(chemin);
        const bool reglagesAgent = QString(c.fichier).startsWith("agent/");

        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ReglagesMachine::VerifieFichiers(), chemin + " : " + c.raison) << c.fichier;
        EXPECT_EQ(ReglagesMachine::NomUtilisateur(), "Utilisateur") << c.fichier;
        EXPECT_EQ(ReglagesMachine::Langue(), 1) << c.fichier;
        EXPECT_EQ(ReglagesMachine::MetsLangue(2), !reglagesAgent) << c.fichier;
        EXPECT_EQ(ReglagesMachine::Langue(), reglagesAgent ? 1 : 2) << c.fichier;
        const std::string erreurs = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(erreurs.find("Réglages de l’agent : " + (chemin + " : " + c.raison).toStdString() +
                               " ; le fichier est laissé tel quel\n"),
                  std::string::npos)
            << erreurs;
        EXPECT_EQ(EntreesHostiles::Decrit(chemin), entree) << c.fichier;
    }
    EXPECT_EQ(dehors.Contenu(), avant);
}

} // namespace

namespace {

// The settings are written whole by the agent itself: what it would not read
// back exactly (a QSettings escape, a quote, a separator) is refused, and the
// file stays as it was.
TEST_F(TestsReglagesMachine, LesReglagesSEcriventEnEntierEtRefusentCeQuIlsNeReliraientPas) {
    ASSERT_TRUE(ReglagesMachine::MetsReglageAgent("integration/Thunderbird", "1"));
    ASSERT_TRUE(ReglagesMachine::MetsLangue(3));
    const QString fichier = Machine::DossierAgent() + "/reglages.ini";
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ecrit = f.readAll();
    f.close();
    EXPECT_EQ(ecrit, "[agent]\nintegration\\Thunderbird=1\nlangue=3\n");
    EXPECT_EQ(ReglagesMachine::DonneReglageAgent("integration/Thunderbird"), "1");
    EXPECT_EQ(ReglagesMachine::Langue(), 3);
    // Rewritten at once, at the same size, within one tick of the file system's
    // clock: each read still sees the last write.
    for (int langue : {1, 2, 1, 3, 2, 3}) {
        ASSERT_TRUE(ReglagesMachine::MetsLangue(langue));
        EXPECT_EQ(ReglagesMachine::Langue(), langue);
    }
    ASSERT_TRUE(ReglagesMachine::MetsLangue(3));
    for (const auto& [cle, valeur] : {std::pair<const char*, const char*>{"a", "x;y"},
                                      {"a", " espace"},
                                      {"a", "guillemet\""},
                                      {"a b", "1"},
                                      {"é", "1"}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(ReglagesMachine::MetsReglageAgent(cle, valeur)) << cle << "=" << valeur;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("ne peut pas prendre la valeur"),
                  std::string::npos);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), ecrit);
        f.close();
    }
}

} // namespace
