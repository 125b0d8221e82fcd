#pragma once
// A fresh machine folder for each test: a temporary folder chosen as the machine
// of the process, removed afterwards. Helpers lay out files by Windows path and
// read back the journal lines the test wrote.

#include "UniChemin.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class MachineDeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host folder of the machine.
    QString Racine() const;
    // Host path of a Windows path of the machine.
    QString Hote(const UniChemin& chemin) const;

    // Writes a file (creating its folders) at a Windows path; the path is taken
    // as written, so its case is the case on disk.
    void EcrisFichier(const UniChemin& chemin, const QByteArray& contenu) const;
    void CreeDossier(const UniChemin& chemin) const;
    QByteArray LisFichier(const UniChemin& chemin) const;
    // Copies a file of tests/donnees (or any host file) into the machine.
    void CopieDonnee(const QString& fichierHote, const UniChemin& chemin) const;

    // Writes a registry value as text (REG_SZ) with an elevated process's rights;
    // `format` chooses the view (PrefsGeneralesQt formats).
    void MetsRegistre(const UniChaine& cle, const UniChaine& nom, const UniChaine& valeur,
                      int format = 0) const;

    // Texts of the journal lines written since the test began.
    std::vector<QString> LignesJournal() const;

private:
    QString HoteTelQuel(const UniChemin& chemin) const;

    std::unique_ptr<QTemporaryDir> dossierTemporaire;
    qint64 debutJournal = 0;
};

// Readable failures for Qt texts.
void PrintTo(const QString& texte, std::ostream* flux);

// A PNG image of one colour.
QByteArray OctetsPng(int largeur, int hauteur, const QColor& couleur);

// Host path of a file of tests/donnees.
QString Donnee(const QString& nom);
// Host path of a program or library of the build.
QString Binaire(const QString& nom);
