#pragma once
// The language of one call of the agent, chosen before anything else is said:
//   1. --langue fr|en, for this call;
//   2. else the language kept in the agent's settings of the machine
//      (<machine>/agent/reglages.ini, written by --langue … --garder);
//   3. else the system's (LC_ALL, LC_MESSAGES, LANG): French for fr…, Canadian
//      English for en_CA…, English for any other language;
//   4. else French, the product's own language (no variable set, or C or POSIX).
// The choice is imposed on the whole process: the agent's texts and the
// module's (Traductions::ImposeLangue). Nothing is written.

#include <QString>

namespace LangueAgent {

// The DLocale value of the call. `option` is the --langue value ("fr", "en" or
// empty); `dossierMachine` the machine folder the call names, read only when it
// is a machine folder.
int Choisis(const QString& option, const QString& dossierMachine);

// Chooses the language and imposes it on this process; answers it.
int Applique(const QString& option, const QString& dossierMachine);

// The DLocale value of a --langue value.
int DeLOption(const QString& option);

} // namespace LangueAgent
