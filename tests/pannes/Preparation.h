#pragma once
// The machines the scenarios start from, made once per sweep from the agent's
// demo machine (Thunderbird 91 and Postbox 7, three profiles): Thunderbird's
// profiles already list the connector as enabled with its button on the compose
// toolbar, so that an add needs no user; sentinels no command has reason to
// touch sit in each store. `add` starts from there, `remove` from the machine
// after a clean add, `lift` from that machine with its integration abandoned.

#include "Constats.h"
#include "LanceurAgent.h"

#include <QList>
#include <QString>

namespace Preparation {

// Makes the machines under `travail` for the scenarios named in `noms`, and
// learns the reference from a clean add. False with `erreur` when a machine
// cannot be made or a clean run does not reach its goal.
bool PrepareScenarios(const LanceurAgent& lanceur, const QString& travail, const QStringList& noms,
                      QList<Scenario>& scenarios, Reference& reference, QString& erreur);

// The state `list --json` gives the application, on a copy of the machine made
// in `brouillon` (a list marks or abandons integrations); empty with `erreur` when unknown.
QString Etat(const LanceurAgent& lanceur, const QString& machine, const QString& brouillon,
             const QString& application, QString& erreur);

} // namespace Preparation
