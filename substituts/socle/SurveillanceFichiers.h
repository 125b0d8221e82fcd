#pragma once
// Waits for another program to write one of a few files of the machine (a
// file written, created, renamed into place or removed in its folder) or, when
// asked, to open or close a window. The watch starts when the object is made,
// so that a change made right after (by a program just started) is not missed.

#include "UniChemin.h"

#include <QDeadlineTimer>
#include <QString>
#include <vector>

class SurveillanceFichiers {
public:
    enum Fenetres { SansFenetres, AvecFenetres };

    explicit SurveillanceFichiers(const std::vector<UniChemin>& fichiers, Fenetres fenetres = SansFenetres);
    ~SurveillanceFichiers();
    SurveillanceFichiers(const SurveillanceFichiers&) = delete;
    SurveillanceFichiers& operator=(const SurveillanceFichiers&) = delete;

    // False when no file could be watched (its folder missing): a wait would see nothing.
    bool EstActive() const { return !noms.empty(); }
    // Returns true once one of the files has changed since the last call, false
    // when the deadline passes first or nothing is watched.
    bool AttendsChangement(QDeadlineTimer limite);

private:
    void Surveille(const QString& dossierHote, const QString& nom);
    // True when the events read name one of the files.
    bool LisEvenements();

    int descripteur = -1;
    // The watched files' names, in lower case: Windows names ignore case.
    std::vector<QString> noms;
};
