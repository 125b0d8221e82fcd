#pragma once
// The resources of a Windows executable (a PE file) read from its bytes: the fixed
// numbers of its version resource and its icons. Every offset and size taken from
// the file is checked against the bytes held, so a truncated or hostile file is
// refused without a read outside them.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class LecteurPE {
public:
    // Resource types of the PE format.
    enum TypeRessource : quint16 { TypeIcone = 3, TypeGroupeIcones = 14, TypeVersion = 16 };

    // The version numbers of VS_FIXEDFILEINFO: each double word holds two parts,
    // the first one in its high word ("91.13.1.0" is 0x005B000D, 0x00010000).
    struct VersionFixe {
        quint32 fichierHaute = 0;
        quint32 fichierBasse = 0;
        quint32 produitHaute = 0;
        quint32 produitBasse = 0;
    };

    explicit LecteurPE(const QByteArray& octets);

    // False when the headers cannot be read; DonneErreur then tells why.
    bool EstValide() const { return erreur.isEmpty(); }
    const QString& DonneErreur() const { return erreur; }

    // The data of the first resource of that type (of that name, when one is
    // given), in its first language; none when it is missing or out of place.
    std::optional<QByteArray> DonneRessource(quint16 type, std::optional<quint16> nom = std::nullopt) const;
    // None without a version resource or when its signature is not 0xFEEF04BD.
    std::optional<VersionFixe> DonneVersionFixe() const;
    // The first icon group rebuilt as the bytes of a .ico file, with the icons of
    // the group that can be found; empty when there are none.
    QByteArray DonneFichierIcone() const;

private:
    struct Section {
        quint32 adresse;
        quint32 taille; // bytes of raw data that belong to the section
        quint32 position;
    };

    QString LisEntetes();
    QString LisSections(quint64 table, quint16 nombre);
    QString PlaceRessources(quint64 optionnel, quint16 tailleOptionnel);
    std::optional<quint64> PositionDeRva(quint32 rva, quint32 taille) const;
    std::optional<quint32> CibleEntree(quint32 dossier, std::optional<quint16> id) const;
    std::optional<QByteArray> DonneesFeuille(quint32 feuille) const;

    QByteArray octets;
    std::vector<Section> sections;
    // The resource tree: from the resource directory to the end of its section.
    QByteArray arbre;
    QString erreur;
};
