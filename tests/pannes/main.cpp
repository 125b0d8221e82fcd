// balayage-pannes: every write, sync, rename, link, opening for writing and
// folder creation of the agent and of its elevated helper fails in turn, one per
// run, in the commands add, remove and lift; a table says how often that led to
// a success announced for work not done, a damaged store, a recovery that does
// not reach the goal, or a step said done whose write failed.

#include "Balayage.h"
#include "Preparation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

namespace {

// The names accepted by --scenario and in a --rejoue name, and the set used when no scenario is
// named.
const QStringList kScenarios = {QStringLiteral("add"), QStringLiteral("remove"), QStringLiteral("lift")};
// The two processes whose calls fail in turn; the table has one row per scenario and per process,
// in this order.
const QStringList kProcessus = {QStringLiteral("agent"), QStringLiteral("auxiliaire")};
// The kinds of call that can be made to fail; a --rejoue name must use one of them, and each one
// is looked up in the counts that Balayage::Compte gives.
const QStringList kSortes = {QStringLiteral("ecriture"),  QStringLiteral("synchronisation"),
                             QStringLiteral("renommage"), QStringLiteral("lien"),
                             QStringLiteral("ouverture"), QStringLiteral("dossier")};

// Prints the message on standard error after the program's name and gives exit status 2, kept
// apart from 1, which means the sweep found defects.
int Arrete(const QString& message) {
    std::cerr << "balayage-pannes : " << message.toStdString() << '\n';
    return 2;
}

// `echantillon` ranks out of 1..nombre, evenly spread, the first and the last among them; all for 0.
std::vector<long> Rangs(long nombre, int echantillon) {
    // The set both sorts the ranks and drops repeats.
    std::set<long> rangs;
    // A sample of 0, or one not smaller than the count, takes every rank; with 0 calls the loop
    // does not run, so a kind that is never called gives no run.
    if (echantillon <= 0 || echantillon >= nombre) {
        for (long rang = 1; rang <= nombre; ++rang)
            rangs.insert(rang);
    } else if (echantillon == 1) {
        rangs.insert(1);
    } else {
        // With nombre 10 and echantillon 4, i from 0 to 3 gives 1 + 1/3 = 1, 1 + 10/3 = 4, 1 +
        // 19/3 = 7 and 1 + 28/3 = 10. Adding half the divisor rounds to the nearest rank, and i =
        // echantillon - 1 always lands on nombre.
        for (long i = 0; i < echantillon; ++i)
            rangs.insert(1 + (i * (nombre - 1) + (echantillon - 1) / 2) / (echantillon - 1));
    }
    return {rangs.begin(), rangs.end()};
}

// Builds the name --rejoue reads back, for example "add:agent:ecriture:12"; the three strings fill
// %1 to %3 in one call, and the rank then fills %4.
QString Rejeu(const Tache& tache) {
    return QStringLiteral("%1:%2:%3:%4")
        .arg(tache.scenario->nom, tache.panne.processus, tache.panne.sorte)
        .arg(tache.panne.rang);
}

// Counts the runs and, for each kind of defect, the runs that showed it; a run with several
// defects adds to several counters.
struct Totaux {
    int executions = 0;
    int fausses = 0;
    int abimes = 0;
    int reprises = 0;
    int etapes = 0;
    int delais = 0;

    void Ajoute(const Bilan& bilan) {
        ++executions;
        fausses += bilan.fausseReussite ? 1 : 0;
        abimes += bilan.stockageAbime ? 1 : 0;
        reprises += bilan.repriseRatee ? 1 : 0;
        etapes += bilan.etapeSansEcriture ? 1 : 0;
        delais += bilan.delaiDepasse ? 1 : 0;
    }
    // True when no defect of any kind was counted; the number of runs plays no part.
    bool Nuls() const { return fausses == 0 && abimes == 0 && reprises == 0 && etapes == 0 && delais == 0; }
};

// Lays the rows out in columns: the first two, scenario and process, are as wide as their widest
// text, and each count is right-aligned to the width of its own header.
void ImprimeTableau(const std::vector<std::pair<QStringList, Totaux>>& lignes) {
    const QStringList entetes = {QStringLiteral("scénario"),
                                 QStringLiteral("processus"),
                                 QStringLiteral("exécutions"),
                                 QStringLiteral("fausses réussites"),
                                 QStringLiteral("stockages abîmés"),
                                 QStringLiteral("reprises ratées"),
                                 QStringLiteral("étapes faites sans écriture"),
                                 QStringLiteral("délais dépassés")};
    std::vector<int> largeurs;
    for (const QString& entete : entetes)
        largeurs.push_back(entete.size());
    // Each row has two names, so only the first two widths can grow.
    for (const auto& [noms, totaux] : lignes) {
        for (int i = 0; i < noms.size(); ++i)
            largeurs[i] = std::max(largeurs[i], static_cast<int>(noms[i].size()));
    }
    QString texte;
    // Every header is followed by two spaces; trimmed() below removes the ones after the last
    // header.
    for (int i = 0; i < entetes.size(); ++i)
        texte += (i < 2 ? entetes[i].leftJustified(largeurs[i]) : entetes[i]) + QStringLiteral("  ");
    std::cout << texte.trimmed().toStdString() << '\n';
    for (const auto& [noms, totaux] : lignes) {
        const int valeurs[] = {totaux.executions, totaux.fausses, totaux.abimes,
                               totaux.reprises,   totaux.etapes,  totaux.delais};
        texte =
            noms[0].leftJustified(largeurs[0]) + QStringLiteral("  ") + noms[1].leftJustified(largeurs[1]);
        // The six counts sit under headers two to seven, hence largeurs[i + 2].
        for (int i = 0; i < 6; ++i)
            texte += QStringLiteral("  ") + QString::number(valeurs[i]).rightJustified(largeurs[i + 2]);
        std::cout << texte.toStdString() << '\n';
    }
}

// The run that --rejoue names, "scénario:processus:sorte:rang"; false when the text is no such name.
bool LisRejeu(const QString& rejeu, QString& scenario, Panne& panne) {
    const QStringList parties = rejeu.split(QLatin1Char(':'));
    bool nombre = false;
    // The rank is read first so that one test rejects both a wrong number of parts and a rank that
    // is no positive integer; "add:agent:ecriture:0" and "add:agent:ecriture:12x" both give false.
    panne.rang = parties.size() == 4 ? parties[3].toLong(&nombre) : 0;
    if (parties.size() != 4 || !kScenarios.contains(parties[0]) || !kProcessus.contains(parties[1]) ||
        !kSortes.contains(parties[2]) || !nombre || panne.rang < 1)
        return false;
    scenario = parties[0];
    panne.processus = parties[1];
    panne.sorte = parties[2];
    return true;
}

// One run of the sweep with its outputs, its record and what was found; its folder stays.
int Rejoue(const Balayage& balayage, const Scenario& scenario, const Panne& panne, const QString& rejeu,
           QTemporaryDir& travail) {
    const Tache tache{&scenario, panne};
    // Keeps the work folder after the QTemporaryDir is destroyed, so that the machine the run left
    // behind can be examined.
    travail.setAutoRemove(false);
    // The run gets index 1 and the standard output, so the agent's outputs and the injection
    // record are printed before the findings.
    const Bilan bilan = balayage.Execute(tache, 1, &std::cout);
    std::cout << "== bilan de " << rejeu.toStdString() << '\n';
    // When injectee is false, no call of that kind reached the given rank, so the run made nothing
    // fail.
    if (!bilan.injectee)
        std::cout << "aucun appel n’a échoué : ce rang dépasse les appels de cette sorte\n";
    else
        std::cout << "appel échoué : " << bilan.chemin.toStdString() << '\n';
    for (const QString& constat : bilan.constats)
        std::cout << "  " << constat.toStdString() << '\n';
    std::cout << (bilan.EnDefaut() ? "en défaut" : "sans défaut")
              << " ; dossier gardé : " << travail.path().toStdString() << '\n';
    // Exit status 1 when this run shows a defect, 0 otherwise.
    return bilan.EnDefaut() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parseur;
    parseur.setApplicationDescription(
        QStringLiteral("Fait échouer, une par exécution, chaque écriture, synchronisation, renommage, lien, "
                       "ouverture en écriture et création de dossier de l’agent et de son auxiliaire élevé "
                       "pendant add, remove et lift, puis dit ce que chaque panne a abîmé."));
    parseur.addHelpOption();
    // The default paths of the agent and of the injection library lie next to this program's own
    // executable.
    const QString dossier = QCoreApplication::applicationDirPath();
    const QCommandLineOption optionAgent(QStringLiteral("agent"), QStringLiteral("le programme de l’agent"),
                                         QStringLiteral("CHEMIN"),
                                         dossier + QStringLiteral("/vireline-agent"));
    const QCommandLineOption optionInjection(
        QStringLiteral("injection"), QStringLiteral("la bibliothèque d’injection des pannes"),
        QStringLiteral("CHEMIN"), dossier + QStringLiteral("/libInjectionPannes.so"));
    const QCommandLineOption optionEchantillon(
        QStringLiteral("echantillon"),
        QStringLiteral(
            "N rangs par scénario, processus et sorte, répartis, le premier et le dernier compris ; "
            "0 : tous"),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption optionScenario(
        QStringLiteral("scenario"), QStringLiteral("add, remove ou lift (répétable) ; par défaut les trois"),
        QStringLiteral("NOM"));
    const QCommandLineOption optionRejoue(
        QStringLiteral("rejoue"),
        QStringLiteral("une seule exécution, avec les sorties de l’agent et le relevé de l’injection"),
        QStringLiteral("SCENARIO:PROCESSUS:SORTE:RANG"));
    const QCommandLineOption optionParalleles(
        QStringLiteral("paralleles"), QStringLiteral("exécutions menées en même temps"), QStringLiteral("N"),
        QString::number(std::max(1, QThread::idealThreadCount())));
    parseur.addOptions(
        {optionAgent, optionInjection, optionEchantillon, optionScenario, optionRejoue, optionParalleles});
    // parse() does not act on --help by itself, so --help is checked just below.
    if (!parseur.parse(application.arguments()))
        return Arrete(parseur.errorText());
    if (parseur.isSet(QStringLiteral("help"))) {
        std::cout << parseur.helpText().toStdString();
        return 0;
    }
    if (!parseur.positionalArguments().isEmpty())
        return Arrete(QStringLiteral("argument inattendu : ") + parseur.positionalArguments().first());
    // The same flag serves both numbers, and each toInt call sets it again.
    bool nombre = false;
    const int echantillon = parseur.value(optionEchantillon).toInt(&nombre);
    if (!nombre || echantillon < 0)
        return Arrete(QStringLiteral("--echantillon attend un nombre positif ou nul"));
    const int paralleles = parseur.value(optionParalleles).toInt(&nombre);
    if (!nombre || paralleles < 1)
        return Arrete(QStringLiteral("--paralleles attend un nombre d’au moins 1"));
    // Repeated --scenario options give several names, and each one must be in kScenarios.
    QStringList noms = parseur.values(optionScenario);
    for (const QString& nom : noms) {
        if (!kScenarios.contains(nom))
            return Arrete(QStringLiteral("scénario inconnu : %1 (add, remove ou lift)").arg(nom));
    }
    const QString rejeu = parseur.value(optionRejoue);
    Panne panneRejouee;
    // A replay runs only its own scenario, whatever --scenario named, so scenarios.first() below
    // is that scenario.
    if (!rejeu.isEmpty()) {
        QString scenario;
        if (!LisRejeu(rejeu, scenario, panneRejouee))
            return Arrete(QStringLiteral("--rejoue attend scénario:processus:sorte:rang, par exemple "
                                         "add:agent:ecriture:12 (lu : %1)")
                              .arg(rejeu));
        noms = QStringList{scenario};
    }
    if (noms.isEmpty())
        noms = kScenarios;
    // Paths are made absolute before they are handed to the launcher.
    const LanceurAgent lanceur(QFileInfo(parseur.value(optionAgent)).absoluteFilePath(),
                               QFileInfo(parseur.value(optionInjection)).absoluteFilePath());
    // Both files are checked before any machine is made, so a wrong path stops the sweep at once
    // with status 2.
    if (!QFileInfo(lanceur.Programme()).isExecutable())
        return Arrete(QStringLiteral("agent introuvable : %1 (--agent)").arg(lanceur.Programme()));
    if (!QFileInfo(lanceur.Injection()).isFile())
        return Arrete(QStringLiteral("bibliothèque d’injection introuvable : %1 (--injection)")
                          .arg(lanceur.Injection()));

    QElapsedTimer chrono;
    chrono.start();
    // One temporary folder holds the prepared machines and the folders of every run; it is removed
    // at exit, except after a replay.
    QTemporaryDir travail(QDir::tempPath() + QStringLiteral("/balayage-pannes-XXXXXX"));
    if (!travail.isValid())
        return Arrete(QStringLiteral("dossier de travail impossible à créer : ") + travail.errorString());
    QList<Scenario> scenarios;
    Reference reference;
    QString erreur;
    // Preparation also learns the reference from a clean add, and the Balayage needs that
    // reference, so it is built only afterwards.
    if (!Preparation::PrepareScenarios(lanceur, travail.path(), noms, scenarios, reference, erreur))
        return Arrete(erreur);
    const Balayage balayage(lanceur, reference, travail.path());
    if (!rejeu.isEmpty())
        return Rejoue(balayage, scenarios.first(), panneRejouee, rejeu, travail);

    // Each process's calls of each kind, counted on a run where nothing fails.
    std::vector<Tache> taches;
    // qAsConst keeps the QList from detaching, so the element addresses stored in each Tache stay
    // the ones compared when the rows are grouped.
    for (const Scenario& scenario : qAsConst(scenarios)) {
        Nombres nombres;
        // A run in which nothing fails gives the number of calls per process and kind; if that
        // count cannot be made, the sweep stops.
        if (!balayage.Compte(scenario, nombres, erreur))
            return Arrete(erreur);
        QStringList compte;
        for (const QString& processus : kProcessus) {
            for (const QString& sorte : kSortes) {
                const long appels = nombres[processus][sorte];
                // A kind with no call is left out of the printed counts and, through Rangs, gives
                // no run.
                if (appels > 0)
                    compte.append(QStringLiteral("%1 %2 %3").arg(processus, sorte).arg(appels));
                for (const long rang : Rangs(appels, echantillon))
                    taches.push_back(Tache{&scenario, Panne{processus, sorte, rang}});
            }
        }
        std::cerr << scenario.nom.toStdString() << " : " << compte.join(QStringLiteral(", ")).toStdString()
                  << '\n';
    }
    std::cerr << taches.size() << " exécutions en panne, " << paralleles << " à la fois\n";

    // Each result has a slot made beforehand, and a thread writes only the slots of the indices it
    // drew, so the vector needs no lock.
    std::vector<Bilan> bilans(taches.size());
    std::atomic<std::size_t> suivante{0};
    std::vector<std::unique_ptr<QThread>> fils;
    for (int i = 0; i < paralleles; ++i) {
        fils.emplace_back(QThread::create([&] {
            // suivante++ is atomic, so each index goes to exactly one thread; a thread stops when
            // it draws an index past the last task.
            for (std::size_t n = suivante++; n < taches.size(); n = suivante++)
                bilans[n] = balayage.Execute(taches[n], static_cast<int>(n));
        }));
        fils.back()->start();
    }
    // All threads are joined before any result is read.
    for (const auto& f : fils)
        f->wait();

    std::vector<std::pair<QStringList, Totaux>> lignes;
    Totaux total;
    for (const Scenario& scenario : qAsConst(scenarios)) {
        for (const QString& processus : kProcessus) {
            Totaux totaux;
            // Each task has exactly one scenario and one process from kProcessus, so it is counted
            // in exactly one row and once in the total.
            for (std::size_t n = 0; n < taches.size(); ++n) {
                if (taches[n].scenario == &scenario && taches[n].panne.processus == processus) {
                    totaux.Ajoute(bilans[n]);
                    total.Ajoute(bilans[n]);
                }
            }
            lignes.push_back({{scenario.nom, processus}, totaux});
        }
    }
    // The total row has an empty process column.
    lignes.push_back({{QStringLiteral("total"), QString()}, total});
    ImprimeTableau(lignes);

    int incidents = 0;
    QStringList nonAtteints;
    QStringList inconnues;
    bool entete = false;
    for (std::size_t n = 0; n < taches.size(); ++n) {
        const Bilan& bilan = bilans[n];
        incidents += bilan.incident ? 1 : 0;
        if (!bilan.injectee)
            nonAtteints.append(Rejeu(taches[n]));
        // Step titles whose effect is unknown are kept once each, in the order they are first met.
        for (const QString& titre : bilan.etapesInconnues) {
            if (!inconnues.contains(titre))
                inconnues.append(titre);
        }
        if (!bilan.EnDefaut())
            continue;
        // The heading is printed just before the first defective run, and not at all when there is
        // none.
        if (!entete)
            std::cout << "\nExécutions en défaut (rejouer : balayage-pannes --rejoue "
                         "SCENARIO:PROCESSUS:SORTE:RANG) :\n";
        entete = true;
        // "-" marks a run whose failed call has no path.
        std::cout << Rejeu(taches[n]).toStdString() << "  "
                  << (bilan.chemin.isEmpty() ? "-" : bilan.chemin.toStdString()) << "  "
                  << bilan.constats.join(QStringLiteral(" ; ")).toStdString() << '\n';
    }
    // A rank past the calls of its run failed nothing: the run differed from the counted one.
    if (!nonAtteints.isEmpty())
        std::cout << "\nRangs sans appel échoué (la commande a fait moins d’appels qu’au comptage) : "
                  << nonAtteints.join(QStringLiteral(", ")).toStdString() << '\n';
    if (!inconnues.isEmpty())
        std::cout << "\nÉtapes dites faites dont le balayage ne connaît pas l’effet : "
                  << inconnues.join(QStringLiteral(", ")).toStdString() << '\n';
    if (incidents > 0)
        std::cout << '\n' << incidents << " exécutions que le balayage n’a pas pu mener\n";
    // elapsed() is in milliseconds, so the integer division gives whole seconds, rounded down.
    std::cerr << "balayage fait en " << chrono.elapsed() / 1000 << " s\n";
    // Status 0 only when no defect of any kind was counted and every run could be carried out;
    // unreached ranks and unknown steps do not change it.
    return total.Nuls() && incidents == 0 ? 0 : 1;
}
