/*
 * Reads the whole file and takes the fixed file version from its PE version resource through
 * LecteurPE; any read or parse failure leaves both words at 0.
 */
#include "CVersionInfo.h"

#include "LecteurPE.h"
#include "RoutinesFichier.h"

CVersionInfo::CVersionInfo(const UniChemin& fichier, const UniChaine& /*langue*/,
                           const UniChaine& /*pageDeCodes*/) {
    QByteArray octets;
    if (!RoutinesFichier::LisOctets(fichier, octets))
        return;
    if (const std::optional<LecteurPE::VersionFixe> version = LecteurPE(octets).DonneVersionFixe()) {
        haute = version->fichierHaute;
        basse = version->fichierBasse;
    }
}
