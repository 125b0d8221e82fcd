/*
 * Parses a PE image held in memory just far enough to reach its resources: the constructor checks
 * the MS-DOS and PE headers, records each section's address, size and file offset, and takes the
 * resource tree out of the section that holds it. Lookups then walk that tree by type, name and
 * language, map the leaf's address back to a file offset through the sections, and slice the data
 * out. Integer reads are bounds-checked and give 0 past the end; a header error leaves no sections
 * and no tree, so each lookup then finds nothing.
 */
#include "LecteurPE.h"

#include <QtEndian>
#include <algorithm>
#include <iterator>

namespace {

constexpr int kTailleEnteteDos = 64;
constexpr quint16 kSignatureDos = 0x5A4D;    // "MZ"
constexpr quint32 kSignaturePE = 0x00004550; // "PE\0\0"
constexpr quint16 kMagicPE32 = 0x10B;
constexpr quint16 kMagicPE32Plus = 0x20B;
constexpr quint16 kSectionsMax = 96; // the Windows loader's limit
// An IMAGE_SECTION_HEADER is 40 bytes, a VS_FIXEDFILEINFO 52 and a GRPICONDIRENTRY 14.
constexpr quint64 kTailleSection = 40;
constexpr quint32 kRepertoireRessources = 2; // index among the data directories
constexpr quint32 kSousDossier = 0x80000000; // high bit of a resource entry's target
constexpr quint32 kSignatureVersion = 0xFEEF04BD;
constexpr quint64 kTailleVersionFixe = 52;
constexpr char16_t kCleVersion[] = u"VS_VERSION_INFO";
constexpr quint64 kTailleEntreeGroupe = 14;
constexpr quint16 kIconesParGroupeMax = 256;
// Total bytes of icon images put in one group's file; images past it are left out.
constexpr qint64 kTailleIconesMax = 32 * 1024 * 1024;

// True when [position, position + taille) lies inside the bytes.
bool Contient(const QByteArray& octets, quint64 position, quint64 taille) {
    // Written as a subtraction so that a huge position plus size cannot wrap around.
    const quint64 total = static_cast<quint64>(octets.size());
    return position <= total && taille <= total - position;
}

// A little-endian integer, or 0 when it does not lie inside the bytes.
template <typename Entier> Entier Lis(const QByteArray& octets, quint64 position) {
    if (!Contient(octets, position, sizeof(Entier)))
        return 0;
    return qFromLittleEndian<Entier>(octets.constData() + position);
}

quint16 Mot(const QByteArray& octets, quint64 position) {
    return Lis<quint16>(octets, position);
}

quint32 Double(const QByteArray& octets, quint64 position) {
    return Lis<quint32>(octets, position);
}

template <typename Entier> void Ajoute(QByteArray& octets, Entier valeur) {
    char tampon[sizeof(Entier)];
    qToLittleEndian(valeur, tampon);
    octets.append(tampon, sizeof(Entier));
}

QByteArray Extrait(const QByteArray& octets, quint64 position, quint64 taille) {
    return octets.mid(static_cast<int>(position), static_cast<int>(taille));
}

QString NomSection(const QByteArray& octets, quint64 section) {
    const char* nom = octets.constData() + section;
    // Section names fill 8 bytes and need not end with a NUL.
    return QString::fromLatin1(nom, static_cast<int>(qstrnlen(nom, 8)));
}

// One icon of a group: its ICONDIRENTRY up to the size, and its image.
struct Icone {
    QByteArray description;
    QByteArray image;
};

// ICONDIR, an ICONDIRENTRY per icon with the offset of its image, then the images.
QByteArray FichierIco(const std::vector<Icone>& icones) {
    QByteArray ico;
    Ajoute<quint16>(ico, 0);
    Ajoute<quint16>(ico, 1);
    Ajoute(ico, static_cast<quint16>(icones.size()));
    // The first image follows the 6-byte ICONDIR and 16 bytes per entry: with images of 100 and
    // 200 bytes, they sit at 38 and 138.
    quint32 position = static_cast<quint32>(6 + 16 * icones.size());
    for (const Icone& icone : icones) {
        // 8 bytes from the group entry, then the image size and its offset, make the 16-byte
        // ICONDIRENTRY.
        ico += icone.description;
        Ajoute(ico, static_cast<quint32>(icone.image.size()));
        Ajoute(ico, position);
        position += static_cast<quint32>(icone.image.size());
    }
    for (const Icone& icone : icones)
        ico += icone.image;
    return ico;
}

} // namespace

LecteurPE::LecteurPE(const QByteArray& contenu) : octets(contenu) {
    erreur = LisEntetes();
    // Clearing both on any error makes every later lookup fail instead of using half-read headers.
    if (!erreur.isEmpty()) {
        sections.clear();
        arbre.clear();
    }
}

QString LecteurPE::LisEntetes() {
    if (octets.size() < kTailleEnteteDos)
        return QStringLiteral("trop court pour un en-tête MS-DOS");
    if (Mot(octets, 0) != kSignatureDos)
        return QStringLiteral("pas de signature MZ");
    // e_lfanew; the 24 bytes checked are the PE signature and the 20-byte COFF header, whose
    // NumberOfSections sits at +6 and SizeOfOptionalHeader at +20.
    const quint64 pe = Double(octets, 0x3C);
    if (!Contient(octets, pe, 24))
        return QStringLiteral("en-tête PE hors du fichier");
    if (Double(octets, pe) != kSignaturePE)
        return QStringLiteral("pas de signature PE");
    const quint64 optionnel = pe + 24;
    const quint16 tailleOptionnel = Mot(octets, pe + 20);
    if (!Contient(octets, optionnel, tailleOptionnel))
        return QStringLiteral("en-tête optionnel hors du fichier");
    // The section table follows the optional header directly.
    const QString erreurSections = LisSections(optionnel + tailleOptionnel, Mot(octets, pe + 6));
    if (!erreurSections.isEmpty())
        return erreurSections;
    return PlaceRessources(optionnel, tailleOptionnel);
}

QString LecteurPE::LisSections(quint64 table, quint16 nombre) {
    if (nombre > kSectionsMax)
        return QStringLiteral("nombre de sections aberrant : %1").arg(nombre);
    if (!Contient(octets, table, nombre * kTailleSection))
        return QStringLiteral("table des sections hors du fichier");
    for (quint16 i = 0; i < nombre; ++i) {
        const quint64 s = table + i * kTailleSection;
        const quint32 tailleVirtuelle = Double(octets, s + 8);
        const quint32 tailleBrute = Double(octets, s + 16);
        const quint32 position = Double(octets, s + 20);
        if (tailleBrute != 0 && !Contient(octets, position, tailleBrute))
            return QStringLiteral("section « %1 » hors du fichier").arg(NomSection(octets, s));
        // Raw data past the virtual size is only padding up to the file alignment.
        const quint32 taille = tailleVirtuelle != 0 ? std::min(tailleVirtuelle, tailleBrute) : tailleBrute;
        // VirtualAddress, the usable size, and PointerToRawData.
        sections.push_back({Double(octets, s + 12), taille, position});
    }
    return {};
}

QString LecteurPE::PlaceRessources(quint64 optionnel, quint16 tailleOptionnel) {
    const quint16 magic = Mot(octets, optionnel);
    if (magic != kMagicPE32 && magic != kMagicPE32Plus)
        return QStringLiteral("en-tête optionnel ni PE32 ni PE32+");
    // NumberOfRvaAndSizes, then the data directories of 8 bytes each.
    const quint64 nombre = magic == kMagicPE32 ? 92 : 108;
    if (tailleOptionnel < nombre + 4)
        return QStringLiteral("en-tête optionnel trop court");
    // Fewer than three data directories means no resources, which is not an error: the tree stays
    // empty.
    if (Double(octets, optionnel + nombre) <= kRepertoireRessources)
        return {};
    // Each directory entry is an address and a size of 4 bytes each; index 2 starts 16 bytes in.
    const quint64 repertoire = optionnel + nombre + 4 + 8 * kRepertoireRessources;
    if (repertoire + 8 > optionnel + tailleOptionnel)
        return QStringLiteral("répertoire des ressources hors de l’en-tête optionnel");
    const quint32 rva = Double(octets, repertoire);
    if (rva == 0)
        return {};
    for (const Section& s : sections) {
        if (rva >= s.adresse && rva - s.adresse < s.taille) {
            const quint32 decalage = rva - s.adresse;
            // The tree runs from the directory's address to the end of its section; offsets inside
            // the tree are relative to its start, so they index arbre directly.
            arbre = Extrait(octets, quint64(s.position) + decalage, s.taille - decalage);
            return {};
        }
    }
    return QStringLiteral("répertoire des ressources hors des sections");
}

std::optional<quint64> LecteurPE::PositionDeRva(quint32 rva, quint32 taille) const {
    for (const Section& s : sections) {
        // The whole range must lie in one section, not only its start.
        if (rva >= s.adresse && rva - s.adresse < s.taille && taille <= s.taille - (rva - s.adresse))
            return quint64(s.position) + (rva - s.adresse);
    }
    return std::nullopt;
}

std::optional<quint32> LecteurPE::CibleEntree(quint32 dossier, std::optional<quint16> id) const {
    // Named entries come first; their name has the high bit set, so never equals an id.
    const quint32 nombre = quint32(Mot(arbre, quint64(dossier) + 12)) + Mot(arbre, quint64(dossier) + 14);
    const quint64 entrees = quint64(dossier) + 16;
    if (!Contient(arbre, entrees, quint64(nombre) * 8))
        return std::nullopt;
    for (quint32 i = 0; i < nombre; ++i) {
        const quint64 entree = entrees + quint64(i) * 8;
        // Without an id the first entry is taken, which picks the first language.
        if (!id || Double(arbre, entree) == *id)
            return Double(arbre, entree + 4);
    }
    return std::nullopt;
}

std::optional<QByteArray> LecteurPE::DonneRessource(quint16 type, std::optional<quint16> nom) const {
    // Three levels: type, name, language; the last one leads to the data.
    const std::optional<quint16> niveaux[] = {type, nom, std::nullopt};
    std::vector<quint32> parcourus;
    quint32 cible = kSousDossier; // the root directory
    for (const std::optional<quint16>& id : niveaux) {
        const quint32 dossier = cible & ~kSousDossier;
        // Each level must lead to a sub-directory not yet visited, so a tree that loops back on
        // itself ends here.
        if (!(cible & kSousDossier) ||
            std::find(parcourus.begin(), parcourus.end(), dossier) != parcourus.end())
            return std::nullopt;
        parcourus.push_back(dossier);
        const std::optional<quint32> suivante = CibleEntree(dossier, id);
        if (!suivante)
            return std::nullopt;
        cible = *suivante;
    }
    // After three levels the target must be a data entry, not another directory.
    if (cible & kSousDossier)
        return std::nullopt;
    return DonneesFeuille(cible);
}

std::optional<QByteArray> LecteurPE::DonneesFeuille(quint32 feuille) const {
    // IMAGE_RESOURCE_DATA_ENTRY: the data's address in memory, then its size.
    if (!Contient(arbre, feuille, 16))
        return std::nullopt;
    const quint32 taille = Double(arbre, quint64(feuille) + 4);
    const std::optional<quint64> position = PositionDeRva(Double(arbre, feuille), taille);
    if (!position)
        return std::nullopt;
    // The data is located through the sections and sliced from the whole file, not from the tree.
    return Extrait(octets, *position, taille);
}

std::optional<LecteurPE::VersionFixe> LecteurPE::DonneVersionFixe() const {
    const std::optional<QByteArray> version = DonneRessource(TypeVersion);
    if (!version)
        return std::nullopt;
    // VS_VERSIONINFO: wLength, wValueLength, wType, the key with its NUL, then the
    // value aligned on 32 bits.
    const QByteArray& v = *version;
    const quint64 longueur = Mot(v, 0);
    // std::size counts the final NUL, so the NUL is compared too: 16 words from offset 6.
    const quint64 longueurCle = std::size(kCleVersion);
    for (quint64 i = 0; i < longueurCle; ++i) {
        if (Mot(v, 6 + 2 * i) != kCleVersion[i])
            return std::nullopt;
    }
    // 6 + 32 = 38, rounded up to 40.
    const quint64 valeur = (6 + 2 * longueurCle + 3) & ~quint64(3);
    // wLength must fit the data, wValueLength must cover a full fixed part that lies within
    // wLength, and the fixed part must begin with its signature.
    if (longueur > quint64(v.size()) || Mot(v, 2) < kTailleVersionFixe ||
        valeur + kTailleVersionFixe > longueur || Double(v, valeur) != kSignatureVersion)
        return std::nullopt;
    // After the signature and structure version: the file version's high and low words, then the
    // product version's high and low words.
    return VersionFixe{Double(v, valeur + 8), Double(v, valeur + 12), Double(v, valeur + 16),
                       Double(v, valeur + 20)};
}

QByteArray LecteurPE::DonneFichierIcone() const {
    // GRPICONDIR: reserved 0, type 1, count, then entries of 14 bytes whose last
    // word is the name of the icon resource.
    const std::optional<QByteArray> groupe = DonneRessource(TypeGroupeIcones);
    // A missing group, or one that is not of icons, gives no file.
    if (!groupe || Mot(*groupe, 0) != 0 || Mot(*groupe, 2) != 1)
        return {};
    const quint16 nombre = Mot(*groupe, 4);
    if (nombre > kIconesParGroupeMax || !Contient(*groupe, 6, nombre * kTailleEntreeGroupe))
        return {};
    std::vector<Icone> icones;
    qint64 total = 0;
    for (quint16 i = 0; i < nombre; ++i) {
        const quint64 entree = 6 + i * kTailleEntreeGroupe;
        // The entry's last word is the icon's resource id; its language is the first one found.
        const std::optional<QByteArray> image = DonneRessource(TypeIcone, Mot(*groupe, entree + 12));
        // An icon that cannot be read, is empty or would pass the running total is skipped and the
        // group keeps the others; the ICONDIR count is that of the kept ones.
        if (!image || image->isEmpty() || total + image->size() > kTailleIconesMax)
            continue;
        total += image->size();
        icones.push_back({Extrait(*groupe, entree, 8), *image});
    }
    // No icon kept means no file rather than an empty ICONDIR.
    return icones.empty() ? QByteArray() : FichierIco(icones);
}
