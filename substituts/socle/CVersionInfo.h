#pragma once
// The version resource of an executable of the machine: the file version of its
// fixed part, "majeure.mineure.construction.revision".

#include "UniChemin.h"

class CVersionInfo {
public:
    // `langue` and `pageDeCodes` would choose a string table of the resource (such
    // as "040c" and "04b0"); only the fixed numbers are read, so they are not used.
    CVersionInfo(const UniChemin& fichier, const UniChaine& langue, const UniChaine& pageDeCodes);

    // All four are 0 when the file is missing, is not an executable, is damaged or
    // has no version resource.
    int DonneVersionMajeure() const { return static_cast<int>(haute >> 16); }
    int DonneVersionMineure() const { return static_cast<int>(haute & 0xFFFF); }
    int DonneVersionConstruction() const { return static_cast<int>(basse >> 16); }
    int DonneVersionRevision() const { return static_cast<int>(basse & 0xFFFF); }

private:
    quint32 haute = 0;
    quint32 basse = 0;
};
