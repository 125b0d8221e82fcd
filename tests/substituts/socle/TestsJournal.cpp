#include "JournalAbs.h"
#include "Machine.h"
#include "MachineDeTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace {

class TestsJournal : public MachineDeTest {};

TEST_F(TestsJournal, UneLigneParAppelRelueTelleQuelle) {
    PreteBoiteNoire().EcritLigne(
        "ImplIntegrationLogiciel::Initialise - debut < Thunderbird.Multiversions.x86 >", true, true);
    PreteBoiteNoire().EcritLigne("\tL’emplacement du logiciel : C:\\Program Files\\Mozilla Thunderbird",
                                 false, true);
    PreteBoiteNoire().EcritLigne("deux\nlignes", true, true);
    const std::vector<QString> attendu = {
        "ImplIntegrationLogiciel::Initialise - debut < Thunderbird.Multiversions.x86 >",
        "\tL’emplacement du logiciel : C:\\Program Files\\Mozilla Thunderbird",
        "deux\\nlignes",
    };
    EXPECT_EQ(LignesJournal(), attendu);

    QFile f(Journal::Fichier());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 3);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[" + pid + "\\]\tImpl")
            .match(lignes[0])
            .hasMatch())
        << lignes[0].toStdString();
    EXPECT_TRUE(lignes[1].startsWith("[" + pid + "]\t\tL’emplacement")) << lignes[1].toStdString();
}

TEST_F(TestsJournal, SansMachineRienNEstEcrit) {
    Machine::Choisis(QString());
    PreteBoiteNoire().EcritLigne("perdue", true, true);
    EXPECT_TRUE(Journal::Fichier().isEmpty());
    EXPECT_TRUE(Journal::LisEntrees().empty());
}

} // namespace
