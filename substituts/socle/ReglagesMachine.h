#pragma once
// Settings that several stand-ins read from the machine folder:
//   <machine>/machine.ini        [machine] utilisateur=<the Windows user name>
//   <machine>/agent/reglages.ini [agent] langue=<1 French, 2 Canadian English, 3 English>

#include "CopiesSecours.h"

#include <QString>

namespace ReglagesMachine {

QString NomUtilisateur();

// The agent's language (DLocale value); French (1) when unset or unknown.
int Langue();
// The language stored in the agent's settings; 0 when none is stored, it is
// unknown or the file may not be read. Nothing is written.
int LangueGardee();
// False, with a message on stderr, when the settings file cannot be written.
bool MetsLangue(int langue);

// Any value of the agent's settings file; `defaut` when absent, or when the file
// is a link, no regular file or over 1 MiB (said on stderr; nothing is written then).
QString DonneReglageAgent(const QString& cle, const QString& defaut = QString());
// Written whole through CopiesSecours::Remplace; keys and values are plain
// words (letters, digits, "_.-:@+", inner spaces): anything else is refused.
bool MetsReglageAgent(const QString& cle, const QString& valeur);

// Empty when both settings files can be used and the agent's is not damaged
// (empty, or a line no INI reader understands); else the first that cannot and why.
QString VerifieFichiers();

// The agent's settings file, its last sound copy put back when it is damaged (CopiesSecours).
QString Fichier();
CopiesSecours::Bilan Restaure();
bool CopieSaine();

} // namespace ReglagesMachine
