#include "JournalAgent.h"

#include "JournalAbs.h"
#include "ReglagesMachine.h"

namespace JournalAgent {

namespace {

const char* const kCleDebut = "debutDerniereExecution";

// The start of the last command; 0 when it is unknown or the journal was replaced since.
qint64 DebutDerniereExecution() {
    bool ok = false;
    const qint64 debut = ReglagesMachine::DonneReglageAgent(kCleDebut).toLongLong(&ok);
    return ok && debut >= 0 && debut <= Journal::Taille() ? debut : 0;
}

} // namespace

void MarqueDebut(const QString& commande) {
    ReglagesMachine::MetsReglageAgent(kCleDebut, QString::number(Journal::Taille()));
    PreteBoiteNoire().EcritLigne(UniChaine(QStringLiteral("Agent : commande « %1 »").arg(commande)));
}

void Affiche(std::ostream& sortie, bool derniereExecution) {
    for (const Journal::Entree& entree :
         Journal::LisEntrees(derniereExecution ? DebutDerniereExecution() : 0))
        sortie << entree.entete.toStdString() << '\t' << entree.texte.toStdString() << '\n';
}

} // namespace JournalAgent
