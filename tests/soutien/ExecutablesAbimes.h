/*
 * Makes damaged copies of a sound PE32+ executable, each with a name and with whether its version
 * resource and its icons must still be readable. Plan walks the DOS header, the COFF and optional
 * headers and the section table to the resource section. It then walks the three levels of the
 * resource tree, recording the offsets each damage needs, and Donnees turns a resource's address
 * into a file offset. The little-endian readers and writers work on copies and throw
 * std::out_of_range when a field lies outside the bytes, so a test executable of an unexpected
 * shape stops the test.
 */
#pragma once
// Damaged copies of a real executable for the tests of the readers of executables:
// each copy names what was broken and tells what must still be readable in it.

#include <QByteArray>
#include <QtEndian>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// versionLisible and iconeLisible say whether a reader must still get the version, or the icons,
// out of these bytes.
struct ExecutableAbime {
    std::string nom;
    QByteArray octets;
    bool versionLisible;
    bool iconeLisible;
};

namespace abime {

// The layout of a sound PE32+ file, found by walking its headers and resource tree.
struct PlanPE {
    // pe is the file offset of the "PE" signature, as read from e_lfanew.
    int pe = 0;
    int sections = 0;          // the section table
    int rsrc = 0;              // the header of the resource section
    int nombreRepertoires = 0; // NumberOfRvaAndSizes
    int repertoire = 0;        // the resource data directory
    int racine = 0;            // the root of the resource tree
    int finSections = 0;       // the end of the section table
    // dossiersNoms holds one name-level directory per type entry, and dossiersLangues one
    // language-level directory per name entry.
    std::vector<int> dossiersNoms;
    std::vector<int> dossiersLangues;
    std::map<quint32, std::vector<int>> feuilles; // data entries by resource type
};

inline void VerifiePlace(const QByteArray& o, int position, int taille) {
    // Written as taille > size - position, so that a large taille cannot overflow position +
    // taille.
    if (position < 0 || taille > o.size() - position)
        throw std::out_of_range("exécutable de test inattendu");
}

inline quint32 Double(const QByteArray& o, int position) {
    VerifiePlace(o, position, 4);
    return qFromLittleEndian<quint32>(o.constData() + position);
}

inline quint16 Mot(const QByteArray& o, int position) {
    VerifiePlace(o, position, 2);
    return qFromLittleEndian<quint16>(o.constData() + position);
}

inline QByteArray AvecDouble(QByteArray o, int position, quint32 valeur) {
    VerifiePlace(o, position, 4);
    qToLittleEndian(valeur, o.data() + position);
    return o;
}

inline QByteArray AvecMot(QByteArray o, int position, quint16 valeur) {
    VerifiePlace(o, position, 2);
    qToLittleEndian(valeur, o.data() + position);
    return o;
}

// Positions of the entries of a resource directory.
inline std::vector<int> Entrees(const QByteArray& o, int dossier) {
    std::vector<int> entrees;
    // The header's counts of named entries (+12) and numbered entries (+14) are added; the
    // entries, 8 bytes each, follow the 16-byte header.
    const int nombre = Mot(o, dossier + 12) + Mot(o, dossier + 14);
    for (int i = 0; i < nombre; ++i)
        entrees.push_back(dossier + 16 + 8 * i);
    return entrees;
}

inline int Cible(const QByteArray& o, int racine, int entree) {
    // The high bit marks an entry that leads to a subdirectory; the other 31 bits are an offset
    // from the root of the tree.
    return racine + static_cast<int>(Double(o, entree + 4) & 0x7FFFFFFF);
}

inline PlanPE Plan(const QByteArray& o) {
    PlanPE p;
    p.pe = static_cast<int>(Double(o, 0x3C));
    const int optionnel = p.pe + 24;
    // The COFF header follows the 4-byte signature, with the section count at +6 and the optional
    // header's size at +20 from the signature; the section table, 40 bytes per section, follows
    // the optional header.
    p.sections = optionnel + Mot(o, p.pe + 20);
    p.finSections = p.sections + 40 * Mot(o, p.pe + 6);
    // In a PE32+ optional header, NumberOfRvaAndSizes is at +108 and the 8-byte data directories
    // follow it; the resource directory is the third one, hence 4 + 2 * 8.
    p.nombreRepertoires = optionnel + 108;
    p.repertoire = p.nombreRepertoires + 4 + 2 * 8;
    for (int s = p.sections; s < p.finSections; s += 40) {
        // When several section names start with ".rsrc", the last one is kept.
        if (o.mid(s, 8).startsWith(".rsrc"))
            p.rsrc = s;
    }
    // VirtualAddress is at +12 and PointerToRawData at +20 of a section header. For example, with
    // a section at address 0x5000 stored from file offset 0x4000 and resources at address 0x5200,
    // the root is at file offset 0x4200.
    const quint32 debut = Double(o, p.rsrc + 12);
    const int position = static_cast<int>(Double(o, p.rsrc + 20));
    p.racine = position + static_cast<int>(Double(o, p.repertoire) - debut);
    // Leaves are grouped by the first field of their type entry, which is the type's id.
    for (int type : Entrees(o, p.racine)) {
        p.dossiersNoms.push_back(Cible(o, p.racine, type));
        for (int nom : Entrees(o, p.dossiersNoms.back())) {
            p.dossiersLangues.push_back(Cible(o, p.racine, nom));
            for (int langue : Entrees(o, p.dossiersLangues.back()))
                p.feuilles[Double(o, type)].push_back(Cible(o, p.racine, langue));
        }
    }
    return p;
}

// File position of the data of the first resource of a type.
inline int Donnees(const QByteArray& o, const PlanPE& p, quint32 type) {
    const int feuille = p.feuilles.at(type).at(0);
    // A data entry starts with the address of the data, converted to a file offset the same way as
    // the root's address.
    return static_cast<int>(Double(o, feuille) - Double(o, p.rsrc + 12) + Double(o, p.rsrc + 20));
}

// The bytes with every target of the entries of these directories replaced.
inline QByteArray CiblesRemplacees(QByteArray o, const std::vector<int>& dossiers,
                                   const std::function<quint32(int dossier)>& cible) {
    for (int dossier : dossiers) {
        // Every entry of each listed directory gets the value that cible computes for that
        // directory.
        for (int entree : Entrees(o, dossier))
            o = AvecDouble(o, entree + 4, cible(dossier));
    }
    return o;
}

inline QByteArray FeuillesRemplacees(QByteArray o, const PlanPE& p, int decalage, quint32 valeur) {
    for (const auto& type : p.feuilles) {
        // In a data entry, decalage 0 is the data's address and 4 its size.
        for (int feuille : type.second)
            o = AvecDouble(o, feuille + decalage, valeur);
    }
    return o;
}

} // namespace abime

// Damaged copies of `sain`, a PE32+ file with a version resource and one icon
// group whose icons are all found (the test executable thunderbird.exe).
inline std::vector<ExecutableAbime> ExecutablesAbimes(const QByteArray& sain) {
    using namespace abime;
    const PlanPE p = Plan(sain);
    const int taille = sain.size();
    // 16 and 14 are the resource types RT_VERSION and RT_GROUP_ICON.
    const int version = Donnees(sain, p, 16);
    const int groupe = Donnees(sain, p, 14);
    // An icon group has a 6-byte header with its count at +4, followed by one 14-byte entry per
    // icon.
    const int tailleGroupe = 6 + 14 * Mot(sain, groupe + 4);
    // 0x80000000 marks a subdirectory at offset 0, which is the root itself; versSoiMeme points
    // each entry back at the directory that holds it.
    const auto racineVers = [](int) { return 0x80000000u; };
    const auto versSoiMeme = [&](int dossier) {
        return 0x80000000u | static_cast<quint32>(dossier - p.racine);
    };
    QByteArray sansIcones = sain;
    // Sets the id of each icon in the group, at +12 of its entry, to 999.
    for (int entree = groupe + 6; entree < groupe + tailleGroupe; entree += 14)
        sansIcones = AvecMot(sansIcones, entree + 12, 999);
    QByteArray sansMZ = sain;
    sansMZ[0] = 'Z';
    QByteArray sansPE = sain;
    // Overwrites the first byte of the "PE" signature.
    sansPE[p.pe] = 'X';
    // Expectations: with too many data directories, both the version and the icons stay readable.
    // The version damages (fixed-info signature at +40, first key character at +6, wLength at +0,
    // wValueLength at +2) keep the icons readable, and the icon-group damages keep the version
    // readable. A single icon pointed at 999 keeps both readable.
    return {
        {"vide", {}, false, false},
        {"tronqué à 1 octet", sain.left(1), false, false},
        {"tronqué à 63 octets", sain.left(63), false, false},
        {"tronqué dans l’en-tête PE", sain.left(p.pe + 10), false, false},
        {"tronqué dans la table des sections", sain.left(p.finSections - 20), false, false},
        {"tronqué dans l’arbre des ressources", sain.left(p.racine + 20), false, false},
        {"tronqué d’un octet", sain.left(taille - 1), false, false},
        {"sans MZ", sansMZ, false, false},
        {"e_lfanew au-delà de la fin", AvecDouble(sain, 0x3C, static_cast<quint32>(taille + 8)), false,
         false},
        {"e_lfanew énorme", AvecDouble(sain, 0x3C, 0xFFFFFFFC), false, false},
        {"signature PE fausse", sansPE, false, false},
        {"sections innombrables", AvecMot(sain, p.pe + 6, 0xFFFF), false, false},
        {"en-tête optionnel démesuré", AvecMot(sain, p.pe + 20, 0xFFFF), false, false},
        {"en-tête optionnel vide", AvecMot(sain, p.pe + 20, 0), false, false},
        {"en-tête optionnel de type inconnu", AvecMot(sain, p.pe + 24, 0x107), false, false},
        {"répertoires de données innombrables", AvecDouble(sain, p.nombreRepertoires, 0xFFFFFFFF), true,
         true},
        {"sans répertoire de ressources", AvecDouble(sain, p.nombreRepertoires, 2), false, false},
        {"ressources hors des sections", AvecDouble(sain, p.repertoire, 0xFFFFF000), false, false},
        {"section des ressources hors du fichier", AvecDouble(sain, p.rsrc + 20, 0xFFFFFE00), false, false},
        {"section des ressources plus longue que le fichier", AvecDouble(sain, p.rsrc + 16, 0xFFFFFFF0),
         false, false},
        {"section des ressources déplacée",
         AvecDouble(sain, p.rsrc + 12, Double(sain, p.rsrc + 12) + 0x10000), false, false},
        {"racine aux entrées innombrables", AvecDouble(sain, p.racine + 12, 0xFFFFFFFF), false, false},
        {"racine qui se contient", CiblesRemplacees(sain, {p.racine}, racineVers), false, false},
        {"noms qui renvoient à la racine", CiblesRemplacees(sain, p.dossiersNoms, racineVers), false, false},
        {"langues qui renvoient à leur dossier", CiblesRemplacees(sain, p.dossiersLangues, versSoiMeme),
         false, false},
        {"langues qui mènent hors de l’arbre",
         CiblesRemplacees(sain, p.dossiersLangues, [](int) { return 0x7FFFFFF0u; }), false, false},
        {"données à une adresse hors des sections", FeuillesRemplacees(sain, p, 0, 0xFFFFFFF0), false, false},
        {"données démesurées", FeuillesRemplacees(sain, p, 4, 0xFFFFFFF0), false, false},
        {"données d’un octet", FeuillesRemplacees(sain, p, 4, 1), false, false},
        {"version à la signature fausse", AvecDouble(sain, version + 40, 0xFEEF04BE), false, true},
        {"version à la clé fausse", AvecMot(sain, version + 6, 'W'), false, true},
        {"version plus longue que ses données", AvecMot(sain, version, 0xFFFF), false, true},
        {"version à la valeur trop courte", AvecMot(sain, version + 2, 10), false, true},
        {"groupe d’icônes innombrable", AvecMot(sain, groupe + 4, 0xFFFF), true, false},
        {"groupe de curseurs", AvecMot(sain, groupe + 2, 2), true, false},
        {"groupe aux icônes absentes", sansIcones, true, false},
        {"groupe à une icône absente", AvecMot(sain, groupe + 6 + 12, 999), true, true},
    };
}
