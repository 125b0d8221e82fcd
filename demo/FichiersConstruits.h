#pragma once
// What the build makes for the demo machine, in the build's programs folder (bin),
// laid out the same in the installed agent's folder:
//   extension/<package>.xpi          the connector packages
//   demo/executables/<name>.exe      the clients' executables (PE files)
//   demo/images/<name>.png           the pictures of the help pages
//   demo/ressources/<folder>/<lang>/ the help pages (Brevalto: the connector's own, Commun: the agent's)
//   client-messagerie                the mail-client stand-in

#include <QString>

class FichiersConstruits {
public:
    // An empty folder stands for the folder that holds this library.
    explicit FichiersConstruits(const QString& dossierBinaires = QString());

    const QString& DonneDossier() const { return dossier; }
    // Each answers the host path of a file the build made; they throw
    // std::runtime_error, naming the file and the build target that makes it, when it is missing.
    QString Paquet(const QString& nom) const;
    QString Executable(const QString& nom) const;
    QString Image(const QString& nom) const;
    QString DossierRessources(const QString& nom) const;
    QString ClientMessagerie() const;

private:
    QString Exige(const QString& relatif, const char* cible) const;

    QString dossier;
};
