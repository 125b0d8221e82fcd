#pragma once
// The images of the agent's instructions and usage pages written as files of
// the machine folder, under <machine>/agent/images, so that a terminal can name
// each one by its path on the host. Nothing is written elsewhere, nor through a
// link.

#include <QString>

class ImagesMachine {
public:
    // Writes the PNG image of a data URL ("data:image/png;base64,…") under `nom`
    // when it is a plain PNG file name, else under a name made from its content.
    // Its host path; empty, with `erreur` in words, when it is not written.
    static QString Ecris(const QString& nom, const QString& urlDonnees, QString& erreur);

    static QString Dossier();

private:
    static QString NomDeFichier(const QString& nom, const QByteArray& png);
};
