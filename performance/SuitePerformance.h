#pragma once
// The measurements of the suite: for each machine size and command, the agent's
// run against the floor's on the same machine, alternated in every iteration so
// that both see the same load; then the table of ratios.

#include "MesureProcessus.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <tuple>
#include <vector>

class SuitePerformance {
public:
    enum Commande { Liste, Diagnostic, PremierAjout, AjoutRepete };

    struct Options {
        std::vector<int> tailles{1, 20, 100, 400};
        int iterations = 3;
    };

    explicit SuitePerformance(const Options& options);

    // Registers every measurement with Google Benchmark.
    void Enregistre();
    // The table of ratios on the standard output; false when a run ended with an
    // exit code other than the one its command gives on such a machine.
    bool AfficheTableau() const;
    // Adds the connector to every profile through the agent, then enables it
    // there as the client would.
    static void AjouteEtActive(const QString& machine);

private:
    struct Cumul {
        double commande = 0;
        double plancher = 0;
        long memoireCommande = 0;
        long memoirePlancher = 0;
        int mesures = 0;
        bool codesAttendus = true;
    };
    struct Cas {
        int profils;
        bool grosseRuche;
        Commande commande;
    };

    void Mesure(benchmark::State& etat, const Cas& cas);
    QString Modele(int profils, bool grosseRuche, bool actif);
    QString Copie(const QString& modele);
    static QStringList Arguments(Commande commande);
    static const char* Nom(Commande commande);
    static int CodeAttendu(Commande commande);
    double Moyenne(const Cas& cas, bool plancher) const;
    void AfficheRapports() const;
    void AffichePentes() const;
    void AfficheRuche() const;

    Options options;
    QTemporaryDir dossier;
    std::map<QString, QString> modeles;
    std::map<std::tuple<int, bool, int>, Cumul> cumuls;
    double analyseRuche = 0;
    int copies = 0;
};
