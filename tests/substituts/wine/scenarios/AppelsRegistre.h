#pragma once
// Registry calls that write one transcript line each: the scenario, the call and
// its arguments, the return code and every out-parameter the call filled in.
// Keys are named by the path they were opened with, never by handle value.

#include "Transcription.h"

#include <string>

struct Cle {
    HKEY poignee = nullptr;
    std::string nom;
};

class AppelsRegistre {
public:
    // Size of a caller's buffer: none passes a null buffer.
    static constexpr DWORD kSansTampon = 0xFFFFFFFF;

    static Cle Hkcu();
    static Cle Hklm();

    // The scenario named at the head of the next lines.
    void Scenario(const std::string& nom) { scenario = nom; }

    Cle Cree(const Cle& base, const WCHAR* sousCle, REGSAM acces);
    Cle Ouvre(const Cle& base, const WCHAR* sousCle, REGSAM acces);
    void Ferme(const Cle& cle);
    void Mets(const Cle& cle, const WCHAR* nom, DWORD type, const Octets& octets);
    // Gives `taille` bytes of `unites`, which go on beyond them.
    void MetsTronque(const Cle& cle, const WCHAR* nom, DWORD type, const Texte& unites, DWORD taille);
    void MetsTexte(const Cle& cle, const WCHAR* nom, DWORD type, const Texte& texte);
    // Reads a value into a buffer of `taille` bytes (kSansTampon: size only).
    void Lis(const Cle& cle, const WCHAR* nom, DWORD taille = 1024);
    void Infos(const Cle& cle);
    // One sub-key into a buffer of `caracteres` units.
    void EnumereCle(const Cle& cle, DWORD index, DWORD caracteres = 300);
    // Every sub-key, until the call says there is no more.
    void EnumereCles(const Cle& cle);
    void EnumereValeur(const Cle& cle, DWORD index, DWORD caracteres = 300, DWORD taille = 1024);
    void EnumereValeurs(const Cle& cle);
    void SupprimeValeur(const Cle& cle, const WCHAR* nom);
    void SupprimeArbre(const Cle& cle, const WCHAR* sousCle);
    void SupprimeCle(const Cle& cle, const WCHAR* sousCle, REGSAM acces);

    // Every key below `cle` with its values, without a scenario name: what a
    // hive holds, whatever the order of the calls that made it.
    void Releve(const Cle& cle);

private:
    void Ecris(const std::string& appel, LONG resultat, const std::string& sorties = {}) const;
    Cle Resultat(const Cle& base, const WCHAR* sousCle, HKEY poignee, LONG resultat) const;

    std::string scenario;
};
