/*
 * Runs a fixed list of five stores, in this order: the two Ruche roots, then PseudoPrefsVireline,
 * ReglagesMachine and Bureau. Restaure asks each store to restore itself from its copy and writes
 * one line for each store restored or irreparable. Restorations are also logged through
 * PreteBoiteNoire. Conseil uses the same list only to ask whether a sound copy of a given file
 * exists. Both functions rebuild the list on each call, so each path is read fresh every time.
 */
#include "RestaurationMachine.h"

#include "Bureau.h"
#include "JournalAbs.h"
#include "PseudoPrefsVireline.h"
#include "ReglagesMachine.h"
#include "Ruche.h"
#include "TexteAgent.h"

#include <functional>
#include <vector>

namespace RestaurationMachine {

namespace {

// Pairs a store's file path with its restore and sound-copy check; the path is what Conseil
// compares against and what every message names.
struct Stockage {
    QString fichier;
    std::function<CopiesSecours::Bilan()> restaure;
    std::function<bool()> copieSaine;
};

std::vector<Stockage> Stockages() {
    return {
        {Ruche::Fichier(Ruche::MachineLocale), [] { return Ruche::Restaure(Ruche::MachineLocale); },
         [] { return Ruche::CopieSaine(Ruche::MachineLocale); }},
        {Ruche::Fichier(Ruche::UtilisateurCourant), [] { return Ruche::Restaure(Ruche::UtilisateurCourant); },
         [] { return Ruche::CopieSaine(Ruche::UtilisateurCourant); }},
        {PseudoPrefsVireline::Fichier(), PseudoPrefsVireline::RestaureStockage,
         PseudoPrefsVireline::CopieSaine},
        {ReglagesMachine::Fichier(), ReglagesMachine::Restaure, ReglagesMachine::CopieSaine},
        {Bureau::Fichier(), Bureau::Restaure, Bureau::CopieSaine},
    };
}

} // namespace

CodeSortie Restaure(std::ostream& sortie) {
    bool restaure = false;
    bool irreparable = false;
    // A store found irreparable does not stop the loop: every later store is still tried, and only
    // the exit code remembers the failure.
    for (const Stockage& stockage : Stockages()) {
        const CopiesSecours::Bilan bilan = stockage.restaure();
        switch (bilan.issue) {
        case CopiesSecours::Bilan::Sain:
            break;
        case CopiesSecours::Bilan::Restaure:
            restaure = true;
            PreteBoiteNoire().EcritLigne(UniChaine(
                QStringLiteral("Restauré depuis sa copie : %1 (%2)").arg(stockage.fichier, bilan.defaut)));
            sortie << TexteAgent("Restauré : %1 (%2) ; remis depuis sa copie %3")
                          .arg(stockage.fichier, bilan.defaut, CopiesSecours::Chemin(stockage.fichier))
                          .toStdString()
                   << '\n';
            break;
        case CopiesSecours::Bilan::Irreparable:
            irreparable = true;
            sortie << TexteAgent("Irréparable : %1 (%2) ; %3")
                          .arg(stockage.fichier, bilan.defaut, bilan.raison)
                          .toStdString()
                   << '\n';
            break;
        }
    }
    // The all-sound line is written only when nothing was restored or found irreparable; e.g. one
    // store restored and none irreparable prints just that store's line and returns Reussite.
    if (!restaure && !irreparable)
        sortie << TexteAgent("Tous les fichiers de la machine sont sains ; rien n’est remis.").toStdString()
               << '\n';
    return irreparable ? Inachevee : Reussite;
}

QString Conseil(const QString& fichier) {
    for (const Stockage& stockage : Stockages()) {
        // Matching is exact string equality on the path, so an unknown path, or a known one
        // without a sound copy, yields the empty string.
        if (stockage.fichier == fichier && stockage.copieSaine())
            return TexteAgent("Une copie saine en est gardée : « vireline-agent restore » la remet.");
    }
    return {};
}

} // namespace RestaurationMachine
