/*
 * Runs scenarios against copies of their starting machine, with an injection library that writes a
 * record of each counted call. Compte runs a scenario with a default Panne, reads the highest rank
 * of each process and kind of call, and makes that clean run pass the same checks a faulty run
 * gets. Execute runs one faulty task in a numbered folder, reads the record to learn whether and
 * where the fault landed, then checks the disk through Constats. It checks the goal through
 * EcartAuBut when the agent claims success, and the recovery through Reprends. Each finding sets a
 * flag in the Bilan and adds a text.
 */
#include "Balayage.h"

#include "FichiersMachine.h"
#include "Preparation.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

// The failed call, as the injection library records it.
struct Injection {
    // Set only when an INJECTEE line is read; if there are several, the last one gives the path.
    bool faite = false;
    QString chemin;
};

// Reads the record: "processus sorte rang chemin" for every call counted, and
// "INJECTEE processus sorte rang chemin errno" for the one failed.
void LisReleve(const QString& fichier, Nombres& nombres, Injection& injection) {
    QFile f(fichier);
    // A missing or unreadable record leaves both outputs untouched, so Compte then reports that no
    // call was recorded.
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& octets : f.readAll().split('\n')) {
        const QString ligne = QString::fromUtf8(octets);
        if (ligne.startsWith(QLatin1String("INJECTEE "))) {
            injection.faite = true;
            // Fields five through the one before last, so a path with spaces stays whole and the
            // trailing errno is dropped: "INJECTEE agent open 12 /m/a b.json 28" gives "/m/a
            // b.json".
            injection.chemin = ligne.section(QLatin1Char(' '), 4, -2);
            continue;
        }
        const QString processus = ligne.section(QLatin1Char(' '), 0, 0);
        const QString sorte = ligne.section(QLatin1Char(' '), 1, 1);
        bool nombre = false;
        // Lines whose third field is not a number, such as the empty piece after the final
        // newline, fail here and are skipped.
        const long rang = ligne.section(QLatin1Char(' '), 2, 2).toLong(&nombre);
        if (nombre)
            nombres[processus][sorte] = std::max(nombres[processus][sorte], rang);
    }
}

// A file opened without a name (O_TMPFILE) shows as "#inode (deleted)": the
// inode changes from run to run, its folder says which store it was for.
QString NomAppel(const QString& machine, const QString& chemin) {
    if (chemin.startsWith(QLatin1String("pipe:")))
        return QStringLiteral("tube");
    const QString relatif = Constats::Relatif(machine, chemin);
    const int barre = relatif.lastIndexOf(QLatin1Char('/'));
    // Example: "agent/#1234 (deleted)" becomes "agent/<fichier sans nom>", so the same fault names
    // the same path in every run.
    if (relatif.endsWith(QLatin1String(" (deleted)")) && relatif.mid(barre + 1).startsWith(QLatin1Char('#')))
        return relatif.left(barre + 1) + QStringLiteral("<fichier sans nom>");
    return relatif;
}

void Raconte(std::ostream* recit, const QString& titre, const Execution& execution) {
    // Without a stream the run is quiet; Execute passes its stream through unchanged.
    if (!recit)
        return;
    *recit << "== " << titre.toStdString() << " : "
           << (execution.delaiDepasse ? std::string("arrêtée après 60 s")
                                      : "code " + std::to_string(execution.code))
           << "\n-- sortie\n"
           << execution.sortie.toStdString() << "-- erreurs\n"
           << execution.erreurs.toStdString() << '\n';
}

QString TexteCommande(const Scenario& scenario) {
    return QStringLiteral("« ") + scenario.arguments.join(QLatin1Char(' ')) + QStringLiteral(" »");
}

} // namespace

Balayage::Balayage(const LanceurAgent& lanceur_, const Reference& reference_, const QString& travail_)
    : lanceur(lanceur_), reference(reference_), travail(travail_) {}

bool Balayage::Compte(const Scenario& scenario, Nombres& nombres, QString& erreur) const {
    const QString dossier = travail + QStringLiteral("/comptage-") + scenario.nom;
    const QString machine = dossier + QStringLiteral("/machine");
    // Wiped first so leftovers of an earlier count of this scenario are not taken for this run's
    // work.
    QDir(dossier).removeRecursively();
    if (!QDir().mkpath(dossier) ||
        !(erreur = FichiersMachine::CopieDossier(scenario.depart, machine)).isEmpty())
        return false;
    const Execution execution =
        lanceur.LanceEnPanne(machine, scenario.arguments, Panne{}, dossier + QStringLiteral("/releve.txt"));
    Injection injection;
    LisReleve(dossier + QStringLiteral("/releve.txt"), nombres, injection);
    QStringList ecarts;
    // A run with nothing failed must exit 0; any other code is already a gap.
    if (execution.code != 0)
        ecarts.append(Resume(execution));
    QStringList inconnues;
    ecarts += Constats::StockagesAbimes(machine, reference);
    ecarts += Constats::EtapesSansEffet(execution.sortie, scenario.commande, machine, reference, inconnues);
    for (const QString& titre : inconnues)
        ecarts.append(QStringLiteral("étape « %1 » inconnue du balayage : dites dans Constats.cpp ce "
                                     "qu’elle laisse sur le disque")
                          .arg(titre));
    if (const QString ecart = EcartAuBut(scenario, machine, dossier + QStringLiteral("/brouillon"));
        !ecart.isEmpty())
        ecarts.append(ecart);
    for (const QString& reste : Constats::Restes(machine))
        ecarts.append(QStringLiteral("%1 laissé").arg(reste));
    // No counted line at all means the record stayed empty, which the sweep cannot use to pick
    // ranks.
    if (nombres.empty())
        ecarts.append(QStringLiteral("aucun appel relevé : la bibliothèque %1 n’est pas chargée")
                          .arg(lanceur.Injection()));
    // Removed before the verdict, whether the run passes or not; the early return above skips this
    // and leaves the folder.
    QDir(dossier).removeRecursively();
    if (ecarts.isEmpty())
        return true;
    erreur = QStringLiteral("%1 sans panne ne passe pas les vérifications : %2")
                 .arg(TexteCommande(scenario), ecarts.join(QStringLiteral(" ; ")));
    return false;
}

Bilan Balayage::Execute(const Tache& tache, int numero, std::ostream* recit) const {
    const Scenario& scenario = *tache.scenario;
    // The number keeps each task's folder apart from the others and from the counting folders.
    const QString dossier = travail + QStringLiteral("/execution-%1").arg(numero);
    const QString machine = dossier + QStringLiteral("/machine");
    const QString brouillon = dossier + QStringLiteral("/brouillon");
    const QString releve = dossier + QStringLiteral("/releve.txt");
    Bilan bilan;
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
    // A failed copy means the agent never ran, so only the incident flag is set and nothing is
    // checked.
    if (const QString copie = FichiersMachine::CopieDossier(scenario.depart, machine); !copie.isEmpty()) {
        bilan.incident = true;
        bilan.constats.append(copie);
        return bilan;
    }

    const Execution enPanne = lanceur.LanceEnPanne(machine, scenario.arguments, tache.panne, releve);
    Nombres nombres;
    Injection injection;
    LisReleve(releve, nombres, injection);
    bilan.injectee = injection.faite;
    bilan.chemin = NomAppel(machine, injection.chemin);
    Raconte(recit, QStringLiteral("exécution en panne %1").arg(TexteCommande(scenario)), enPanne);
    if (recit) {
        QByteArray lignes;
        FichiersMachine::LisOctets(releve, lignes);
        *recit << "== relevé de l’injection\n" << lignes.toStdString() << '\n';
    }

    if (enPanne.delaiDepasse) {
        bilan.delaiDepasse = true;
        bilan.constats.append(QStringLiteral("l’exécution en panne ") + Resume(enPanne));
    }
    // Kept so the checks after the recovery name only the damage the recovery added.
    const QStringList abimes = Constats::StockagesAbimes(machine, reference);
    if (!abimes.isEmpty()) {
        bilan.stockageAbime = true;
        bilan.constats.append(QStringLiteral("après la panne : ") + abimes.join(QStringLiteral(" ; ")));
    }
    const QStringList sansEffet = Constats::EtapesSansEffet(enPanne.sortie, scenario.commande, machine,
                                                            reference, bilan.etapesInconnues);
    if (!sansEffet.isEmpty()) {
        bilan.etapeSansEcriture = true;
        bilan.constats += sansEffet;
    }
    // A nonzero code is an honest failure; only a claimed success has to meet the goal.
    if (enPanne.code == 0) {
        if (const QString ecart = EcartAuBut(scenario, machine, brouillon); !ecart.isEmpty()) {
            bilan.fausseReussite = true;
            bilan.constats.append(QStringLiteral("code 0, mais ") + ecart);
        }
    }

    // The recovery runs in every case, even after a timeout or damage found above, since a user
    // would try it anyway.
    if (const QString echec = Reprends(scenario, machine, brouillon, recit); !echec.isEmpty()) {
        bilan.repriseRatee = true;
        bilan.constats.append(QStringLiteral("la reprise échoue : ") + echec);
    }
    // What the recovery left or could not mend, once; a store already found damaged is not named again.
    QStringList apres;
    // Example: if "HKLM.reg" was damaged after the fault and still is, only problems absent from
    // the first list are added here.
    for (const QString& probleme : Constats::StockagesAbimes(machine, reference)) {
        if (!abimes.contains(probleme))
            apres.append(probleme);
    }
    for (const QString& reste : Constats::Restes(machine))
        apres.append(QStringLiteral("%1 laissé").arg(reste));
    if (!apres.isEmpty()) {
        bilan.stockageAbime = true;
        bilan.constats.append(QStringLiteral("après la reprise : ") + apres.join(QStringLiteral(" ; ")));
    }
    // The agent's messages name the run's own folders: from the machine's root they read the same in every
    // run.
    for (QString& constat : bilan.constats) {
        for (const QString& racine : {brouillon, machine})
            constat.replace(racine + QLatin1Char('/'), QString());
    }
    // The folder is kept only with a narrative, so the run it describes can still be inspected.
    if (!recit)
        QDir(dossier).removeRecursively();
    return bilan;
}

QString Balayage::EcartAuBut(const Scenario& scenario, const QString& machine,
                             const QString& brouillon) const {
    QString erreur;
    const QString etat = Preparation::Etat(lanceur, machine, brouillon, reference.application, erreur);
    // An empty state means the state could not be read; the reason Etat gave becomes the whole
    // gap.
    if (etat.isEmpty())
        return erreur;
    QStringList ecarts;
    switch (scenario.commande) {
    case Commande::Ajout:
        if (etat != QLatin1String("added"))
            ecarts.append(QStringLiteral("l’état est « %1 » au lieu de « added »").arg(etat));
        break;
    case Commande::Retrait:
        if (etat != QLatin1String("not-added"))
            ecarts.append(QStringLiteral("l’état est « %1 » au lieu de « not-added »").arg(etat));
        break;
    // A lift only has to leave the abandoned state, whatever state it reaches.
    case Commande::Levee:
        if (etat == QLatin1String("abandoned"))
            ecarts.append(QStringLiteral("l’intégration reste abandonnée"));
        break;
    }
    // The disk side of the goal is checked for every command, after the state.
    ecarts += Constats::EcartsFichiers(scenario.commande, machine, reference);
    return ecarts.join(QStringLiteral(" ; "));
}

QString Balayage::Reprends(const Scenario& scenario, const QString& machine, const QString& brouillon,
                           std::ostream* recit) const {
    // First the same command again, exactly as a user would retry it.
    Execution reprise = lanceur.Lance(machine, scenario.arguments);
    Raconte(recit, QStringLiteral("reprise %1").arg(TexteCommande(scenario)), reprise);
    // An interrupted run leaves the integration abandoned: the agent says how to lift it.
    const QString levee = QStringLiteral("lift ") + reference.application;
    // A lift is tried only when the retry printed the lift command, did not time out, and the
    // scenario is not itself a lift.
    if (scenario.commande != Commande::Levee && !reprise.delaiDepasse && reprise.sortie.contains(levee)) {
        const Execution leve = lanceur.Lance(machine, {QStringLiteral("lift"), reference.application});
        Raconte(recit, QStringLiteral("reprise « %1 »").arg(levee), leve);
        if (leve.code != 0)
            return QStringLiteral("« %1 » ").arg(levee) + Resume(leve);
        // After a successful lift the command is run a third time, and only that last result
        // counts below.
        reprise = lanceur.Lance(machine, scenario.arguments);
        Raconte(recit, QStringLiteral("reprise %1 après la levée").arg(TexteCommande(scenario)), reprise);
    }
    if (reprise.code != 0)
        return TexteCommande(scenario) + QLatin1Char(' ') + Resume(reprise);
    // Even a retry that exits 0 must reach the goal on disk.
    const QString ecart = EcartAuBut(scenario, machine, brouillon);
    return ecart.isEmpty() ? QString()
                           : TexteCommande(scenario) + QStringLiteral(" finit avec le code 0, mais ") + ecart;
}
