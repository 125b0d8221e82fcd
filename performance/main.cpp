// The performance suite (scripts/performance):
//   performance-connecteur [--tailles=1,20,100,400] [--iterations=3] [options of Google Benchmark]
//   performance-connecteur --fumee               one profile, one run each: checks the suite still works
//   performance-connecteur --plancher MACHINE    the floor's work, run as a process by the suite itself
//   performance-connecteur --machine DOSSIER N [--actif]
//                                                makes a machine of N profiles and a large hive, to study by
//                                                hand; with --actif the connector is added and active
#include "MachinePerformance.h"
#include "Plancher.h"
#include "SuitePerformance.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

std::vector<int> Tailles(const char* texte) {
    std::vector<int> tailles;
    for (const QString& mot : QString::fromLatin1(texte).split(QLatin1Char(','), Qt::SkipEmptyParts))
        tailles.push_back(mot.toInt());
    return tailles;
}

// Takes the suite's own options out of the arguments left to Google Benchmark.
SuitePerformance::Options LisOptions(int& argc, char** argv) {
    SuitePerformance::Options options;
    int restants = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--tailles=", 10) == 0)
            options.tailles = Tailles(argv[i] + 10);
        else if (std::strncmp(argv[i], "--iterations=", 13) == 0)
            options.iterations = std::atoi(argv[i] + 13);
        else if (std::strcmp(argv[i], "--fumee") == 0)
            options = SuitePerformance::Options{{1}, 1};
        else
            argv[restants++] = argv[i];
    }
    argc = restants;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--plancher") == 0)
        return Plancher::Execute(QString::fromLocal8Bit(argv[2]));
    if ((argc == 4 || (argc == 5 && std::strcmp(argv[4], "--actif") == 0)) &&
        std::strcmp(argv[1], "--machine") == 0) {
        const QString dossier = QString::fromLocal8Bit(argv[2]);
        MachinePerformance::Cree(dossier, std::atoi(argv[3]), true);
        if (argc == 5)
            SuitePerformance::AjouteEtActive(dossier);
        return 0;
    }
    try {
        const SuitePerformance::Options options = LisOptions(argc, argv);
        if (options.tailles.empty() || options.iterations < 1) {
            std::fprintf(
                stderr,
                "performance-connecteur : --tailles et --iterations attendent des nombres positifs\n");
            return 2;
        }
        SuitePerformance suite(options);
        suite.Enregistre();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 2;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return suite.AfficheTableau() ? 0 : 1;
    } catch (const std::exception& erreur) {
        std::fprintf(stderr, "performance-connecteur : %s\n", erreur.what());
        return 1;
    }
}
