#include "SuitePerformance.h"

#include "MachinePerformance.h"
#include "Plancher.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace {

const SuitePerformance::Commande kCommandes[] = {SuitePerformance::Liste, SuitePerformance::Diagnostic,
                                                 SuitePerformance::PremierAjout,
                                                 SuitePerformance::AjoutRepete};

QString Agent() {
    return QStringLiteral(DOSSIER_BINAIRES "/vireline-agent");
}

QString ProgrammeCourant() {
    return QFile::decodeName(std::filesystem::read_symlink("/proc/self/exe").string().c_str());
}

// A text padded to a width counted in characters, not in UTF-8 bytes as printf counts.
std::string Colonne(const char* texte, int largeur) {
    return QString::fromUtf8(texte).leftJustified(largeur).toStdString();
}

double Rapport(double a, double b) {
    return b > 0 ? a / b : 0;
}

// The quickest of a few parses: the others were slowed by the machine's other work.
double AnalyseRuche(const QString& fichier) {
    double meilleure = 0;
    for (int i = 0; i < 3; ++i) {
        const double duree = Plancher::AnalyseRuche(fichier, QStringLiteral("HKEY_CURRENT_USER"));
        meilleure = i == 0 ? duree : std::min(meilleure, duree);
    }
    return meilleure;
}

} // namespace

SuitePerformance::SuitePerformance(const Options& options_) : options(options_) {
    if (!dossier.isValid())
        throw std::runtime_error("dossier temporaire impossible à créer");
}

const char* SuitePerformance::Nom(Commande commande) {
    switch (commande) {
    case Liste:
        return "list";
    case Diagnostic:
        return "diagnostic --detaille";
    case PremierAjout:
        return "add (premier)";
    default:
        return "add (répété)";
    }
}

// The first add stops at the activation, which waits for the user.
int SuitePerformance::CodeAttendu(Commande commande) {
    return commande == PremierAjout ? 1 : 0;
}

QStringList SuitePerformance::Arguments(Commande commande) {
    switch (commande) {
    case Liste:
        return {QStringLiteral("list")};
    case Diagnostic:
        return {QStringLiteral("diagnostic"), QStringLiteral("--detaille")};
    default:
        return {QStringLiteral("add"), QStringLiteral("Thunderbird"), QStringLiteral("--non-interactif")};
    }
}

// A machine made once per size and state, copied for each run.
QString SuitePerformance::Modele(int profils, bool grosseRuche, bool actif) {
    const QString nom = QStringLiteral("modele-%1-%2-%3")
                            .arg(profils)
                            .arg(grosseRuche ? "grande" : "petite", actif ? "actif" : "neuf");
    if (const auto trouve = modeles.find(nom); trouve != modeles.end())
        return trouve->second;
    const QString chemin = dossier.filePath(nom);
    if (!actif) {
        MachinePerformance::Cree(chemin, profils, grosseRuche);
        if (grosseRuche && analyseRuche == 0)
            analyseRuche = AnalyseRuche(MachinePerformance::RucheUtilisateur(chemin));
    } else {
        std::filesystem::copy(Modele(profils, grosseRuche, false).toStdString(), chemin.toStdString(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::copy_symlinks);
        AjouteEtActive(chemin);
    }
    modeles[nom] = chemin;
    return chemin;
}

// The connector added by the agent, then enabled as the client would.
void SuitePerformance::AjouteEtActive(const QString& machine) {
    MesureProcessus::Lance(Agent(), Arguments(PremierAjout), machine);
    MachinePerformance::ActiveConnecteur(machine);
}

// A new folder each time, all removed with the suite's: on a file system without
// a journal, creating files right after thousands were removed makes the
// system search past every inode freed in the last minutes, a cost that only
// the writing command would pay.
QString SuitePerformance::Copie(const QString& modele) {
    const QString chemin = dossier.filePath(QStringLiteral("execution-%1").arg(++copies));
    std::filesystem::copy(modele.toStdString(), chemin.toStdString(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::copy_symlinks);
    // The copy on disk first: the command's first sync would otherwise pay for writing it.
    ::sync();
    return chemin;
}

void SuitePerformance::Mesure(benchmark::State& etat, const Cas& cas) {
    const QString modele = Modele(cas.profils, cas.grosseRuche, cas.commande != PremierAjout);
    Cumul& cumul = cumuls[{cas.profils, cas.grosseRuche, cas.commande}];
    for (auto _ : etat) {
        // The floor only reads: both run on the same fresh copy.
        const QString machine = Copie(modele);
        const MesureProcessus::Mesure plancher =
            MesureProcessus::Lance(ProgrammeCourant(), {QStringLiteral("--plancher"), machine}, machine);
        const MesureProcessus::Mesure commande =
            MesureProcessus::Lance(Agent(), Arguments(cas.commande), machine);
        etat.SetIterationTime(commande.secondes);
        cumul.commande += commande.secondes;
        cumul.plancher += plancher.secondes;
        cumul.memoireCommande = std::max(cumul.memoireCommande, commande.memoireKio);
        cumul.memoirePlancher = std::max(cumul.memoirePlancher, plancher.memoireKio);
        cumul.codesAttendus =
            cumul.codesAttendus && plancher.code == 0 && commande.code == CodeAttendu(cas.commande);
        ++cumul.mesures;
    }
    etat.counters["rapport"] = Rapport(cumul.commande, cumul.plancher);
    etat.counters["memoire"] = Rapport(cumul.memoireCommande, cumul.memoirePlancher);
}

void SuitePerformance::Enregistre() {
    std::vector<Cas> cas;
    for (const int taille : options.tailles) {
        for (const Commande commande : kCommandes)
            cas.push_back({taille, true, commande});
    }
    // The fixed cost of the large hive: the smallest machine with the demo's own hive.
    for (const Commande commande : kCommandes)
        cas.push_back({options.tailles.front(), false, commande});
    for (const Cas& c : cas) {
        const std::string nom =
            std::to_string(c.profils) + (c.grosseRuche ? "" : " petite ruche") + "/" + Nom(c.commande);
        benchmark::RegisterBenchmark(nom.c_str(), [this, c](benchmark::State& etat) { Mesure(etat, c); })
            ->Iterations(options.iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

double SuitePerformance::Moyenne(const Cas& cas, bool plancher) const {
    const auto trouve = cumuls.find({cas.profils, cas.grosseRuche, cas.commande});
    if (trouve == cumuls.end() || trouve->second.mesures == 0)
        return 0;
    return (plancher ? trouve->second.plancher : trouve->second.commande) / trouve->second.mesures;
}

void SuitePerformance::AfficheRapports() const {
    std::printf("\n%-9s %s %10s %10s\n", "profils", Colonne("commande", 24).c_str(), "temps", " mémoire");
    for (const auto& [cle, cumul] : cumuls) {
        const auto& [profils, grosseRuche, commande] = cle;
        if (!grosseRuche)
            continue;
        std::printf(
            "%-9d %s %9.2fx %9.2fx\n", profils, Colonne(Nom(static_cast<Commande>(commande)), 24).c_str(),
            Rapport(cumul.commande, cumul.plancher), Rapport(cumul.memoireCommande, cumul.memoirePlancher));
    }
}

// The cost of one more profile, from the smallest to the largest machine.
void SuitePerformance::AffichePentes() const {
    const int petit = options.tailles.front();
    const int grand = options.tailles.back();
    if (grand == petit)
        return;
    std::printf("\nCoût par profil (%d à %d profils), rapport au plancher :\n", petit, grand);
    for (const Commande commande : kCommandes) {
        const Cas a{petit, true, commande};
        const Cas b{grand, true, commande};
        std::printf("  %s %9.2fx\n", Colonne(Nom(commande), 24).c_str(),
                    Rapport(Moyenne(b, false) - Moyenne(a, false), Moyenne(b, true) - Moyenne(a, true)));
    }
}

// What the large hive adds to a command, against one parse of it: what it adds
// to the floor, a process that reads and parses it once (memory taken from the
// system included), and the quickest parse within a warm process.
void SuitePerformance::AfficheRuche() const {
    const int petit = options.tailles.front();
    std::printf("\nCoût fixe de la grande ruche (%d profil), rapport à une analyse de la ruche :\n", petit);
    std::printf("  %s %10s %10s\n", Colonne("", 24).c_str(), "processus", "à chaud");
    for (const Commande commande : kCommandes) {
        const Cas grand{petit, true, commande};
        const Cas leger{petit, false, commande};
        const double ajout = Moyenne(grand, false) - Moyenne(leger, false);
        const double analyse = Moyenne(grand, true) - Moyenne(leger, true);
        std::printf("  %s %9.2fx %9.2fx\n", Colonne(Nom(commande), 24).c_str(), Rapport(ajout, analyse),
                    Rapport(ajout, analyseRuche));
    }
}

bool SuitePerformance::AfficheTableau() const {
    AfficheRapports();
    AffichePentes();
    AfficheRuche();
    bool codesAttendus = true;
    for (const auto& [cle, cumul] : cumuls) {
        if (!cumul.codesAttendus) {
            std::printf("Code de sortie inattendu : %d profils, %s\n", std::get<0>(cle),
                        Nom(static_cast<Commande>(std::get<2>(cle))));
            codesAttendus = false;
        }
    }
    return codesAttendus;
}
