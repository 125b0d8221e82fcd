#include "LangueAgent.h"

#include "ChoixMachine.h"
#include "Machine.h"
#include "ReglagesMachine.h"
#include "Traductions.h"

namespace LangueAgent {

int DeLOption(const QString& option) {
    if (option == QLatin1String("fr"))
        return DLocaleFrancais;
    if (option == QLatin1String("en"))
        return DLocaleAnglais;
    return DLocaleAucune;
}

int Choisis(const QString& option, const QString& dossierMachine) {
    if (const int langue = DeLOption(option); langue != DLocaleAucune)
        return langue;
    if (!dossierMachine.isEmpty() && ChoixMachine::EstDossierMachine(dossierMachine)) {
        // The settings are read as the machine's own files, once it is chosen: it
        // is this call's machine anyway, which ChoixMachine::Choisis takes again.
        Machine::Choisis(dossierMachine);
        if (const int langue = ReglagesMachine::LangueGardee(); langue != DLocaleAucune)
            return langue;
    }
    if (const int langue = Traductions::LangueDuSysteme(); langue != DLocaleAucune)
        return langue;
    return DLocaleFrancais;
}

int Applique(const QString& option, const QString& dossierMachine) {
    const int langue = Choisis(option, dossierMachine);
    Traductions::ImposeLangue(langue);
    return langue;
}

} // namespace LangueAgent
