/*
 * Fixture helpers that let a test lay out and inspect its machine's registry through the Win32
 * calls directly. SetUp saves the process's elevation flag and runs the test unelevated;
 * MetsValeurBrute elevates only around its own write, and TearDown puts the saved flag back.
 */
#include "RegistreDeTest.h"

#include "Processus.h"
#include "Utf16.h"

void RegistreDeTest::SetUp() {
    MachineDeTest::SetUp();
    // Saved after the base SetUp and restored in TearDown before the base tears down, so the two
    // steps mirror each other.
    eleve = Processus::EstEleve();
    Processus::MetsEleve(false);
}

void RegistreDeTest::TearDown() {
    Processus::MetsEleve(eleve);
    MachineDeTest::TearDown();
}

void RegistreDeTest::MetsValeurBrute(HKEY racine, const QString& chemin, const QString& nom, DWORD type,
                                     const QByteArray& octets, REGSAM vue) {
    // Elevation is forced only for this write, so keys can be laid out where the unelevated code
    // under test could not write; the earlier flag is put back once the write is done.
    const bool avant = Processus::EstEleve();
    Processus::MetsEleve(true);
    HKEY cle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(racine, chemin.toStdU16String().c_str(), 0, nullptr, 0, KEY_WRITE | vue,
                              nullptr, &cle, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(cle, nom.toStdU16String().c_str(), 0, type,
                             reinterpret_cast<const BYTE*>(octets.constData()),
                             static_cast<DWORD>(octets.size())),
              ERROR_SUCCESS);
    RegCloseKey(cle);
    Processus::MetsEleve(avant);
}

ValeurBrute RegistreDeTest::LisValeurBrute(HKEY racine, const QString& chemin, const QString& nom,
                                           REGSAM vue) {
    ValeurBrute valeur;
    HKEY cle = nullptr;
    valeur.resultat = RegOpenKeyExW(racine, chemin.toStdU16String().c_str(), 0, KEY_READ | vue, &cle);
    if (valeur.resultat != ERROR_SUCCESS)
        return valeur;
    const std::u16string n = nom.toStdU16String();
    DWORD taille = 0;
    // The first query passes no buffer and only learns the size; the buffer is then sized and the
    // value read again. resultat ends up holding whichever of the open, the size query or the read
    // failed first.
    valeur.resultat = RegQueryValueExW(cle, n.c_str(), nullptr, &valeur.type, nullptr, &taille);
    valeur.octets.resize(static_cast<int>(taille));
    if (valeur.resultat == ERROR_SUCCESS)
        valeur.resultat = RegQueryValueExW(cle, n.c_str(), nullptr, &valeur.type,
                                           reinterpret_cast<LPBYTE>(valeur.octets.data()), &taille);
    RegCloseKey(cle);
    return valeur;
}

QByteArray TexteZ(const QString& texte) {
    return Utf16::VersOctets(texte) + QByteArray(2, '\0');
}
