/*
 * Keeps, in the agent's settings, the journal's size when each command starts, and later uses it
 * to print only that command's lines. MarqueDebut has to run before a command writes to the
 * journal, since Affiche with derniereExecution reads from that offset.
 */
#include "JournalAgent.h"

#include "ErreurAgent.h"
#include "JournalAbs.h"
#include "ReglagesMachine.h"
#include "TexteAgent.h"

namespace JournalAgent {

namespace {

const char* const kCleDebut = "debutDerniereExecution";

// The start of the last command; 0 when it is unknown or the journal was replaced since.
qint64 DebutDerniereExecution() {
    bool ok = false;
    const qint64 debut = ReglagesMachine::DonneReglageAgent(kCleDebut).toLongLong(&ok);
    // An offset that is not a number, is negative, or is beyond the current size falls back to 0,
    // the whole journal. A stored 5000 with a journal of 1200 bytes means the journal was
    // replaced.
    return ok && debut >= 0 && debut <= Journal::Taille() ? debut : 0;
}

} // namespace

void MarqueDebut(const QString& commande) {
    // The size is stored before the command's own line is written, so that line is part of what it
    // later prints.
    ReglagesMachine::MetsReglageAgent(kCleDebut, QString::number(Journal::Taille()));
    PreteBoiteNoire().EcritLigne(UniChaine(QStringLiteral("Agent : commande « %1 »").arg(commande)));
}

void Affiche(std::ostream& sortie, std::ostream& erreurs, bool derniereExecution) {
    if (const QString probleme = Journal::VerifieFichier(); !probleme.isEmpty())
        throw ErreurAgent(TexteAgent("journal illisible : %1").arg(probleme).toStdString());
    qint64 omis = 0;
    const std::vector<Journal::Entree> entrees =
        Journal::LisEntrees(derniereExecution ? DebutDerniereExecution() : 0, &omis);
    if (omis > 0)
        erreurs << TexteAgent(
                       "Journal : seules ses dernières lignes sont montrées, %1 octets plus anciens sont "
                       "laissés de côté")
                       .arg(omis)
                       .toStdString()
                << '\n';
    for (const Journal::Entree& entree : entrees)
        sortie << entree.entete.toStdString() << '\t' << entree.texte.toStdString() << '\n';
}

} // namespace JournalAgent
