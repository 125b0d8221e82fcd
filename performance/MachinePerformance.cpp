/*
 * Builds a measurement machine on top of the demo machine. It replaces the mail client's profiles
 * folder with generated profiles and can inflate the user's registry hive with keys for made-up
 * software. Cree must run first; ActiveConnecteur later rewrites the same profiles by counting the
 * folders Cree left. File, folder and hive failures become std::runtime_error.
 */
#include "MachinePerformance.h"

#include "ContenusProfil.h"
#include "FormatRegedit.h"
#include "MachineDemo.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

// 30 makers × 20 products × 31 sections give 18,600 section keys.
constexpr int kEditeurs = 30;
constexpr int kProduits = 20;
constexpr int kSections = 31;

void Ecris(const QString& chemin, const QByteArray& octets) {
    // WriteOnly truncates an existing file, and a short write is treated as a failure.
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
        throw std::runtime_error("écriture impossible : " + chemin.toStdString());
}

QByteArray Lis(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw std::runtime_error("lecture impossible : " + chemin.toStdString());
    return fichier.readAll();
}

// UTF-16 in host byte order including a terminating zero, two bytes per unit: "oui" becomes 4
// units, or 8 bytes.
QByteArray Texte(const QString& texte) {
    const QString avecZero = texte + QChar(0);
    return QByteArray(reinterpret_cast<const char*>(avecZero.utf16()), avecZero.size() * 2);
}

QString NomProfil(int rang) {
    // The rank is zero-padded to three digits: rank 7 gives "p007x7k2.profil7".
    return QStringLiteral("p%1x7k2.profil%2").arg(rang, 3, 10, QLatin1Char('0')).arg(rang);
}

} // namespace

void MachinePerformance::Cree(const QString& dossier, int profils, bool grosseRuche) {
    // The demo machine comes first, because DossierProfils looks for a profiles folder inside it.
    MachineDemo::Cree(dossier);
    const QString dossierProfils = DossierProfils(dossier);
    // The old profiles are removed and the folder is recreated, so only the generated profiles
    // remain.
    if (!QDir(dossierProfils).removeRecursively() || !QDir().mkpath(dossierProfils))
        throw std::runtime_error("dossier des profils impossible à refaire : " +
                                 dossierProfils.toStdString());
    // Profiles start with the connector disabled and its button off the toolbar.
    EcrisProfils(dossier, profils, false);
    if (grosseRuche)
        GrossisRuche(dossier);
}

void MachinePerformance::ActiveConnecteur(const QString& dossier) {
    // Counts every subfolder and rewrites ranks 0 to count − 1, matching the names that
    // EcrisProfils gives.
    const int profils = QDir(DossierProfils(dossier)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    EcrisProfils(dossier, profils, true);
}

QString MachinePerformance::RucheUtilisateur(const QString& dossier) {
    return dossier + QStringLiteral("/registre/HKCU.reg");
}

QString MachinePerformance::DossierProfils(const QString& dossier) {
    const QDir utilisateurs(dossier + QStringLiteral("/C/Users"));
    // Takes the first user folder, in entryList's order, that holds the profiles path, and throws
    // when none does.
    for (const QString& utilisateur : utilisateurs.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString profils =
            utilisateurs.filePath(utilisateur) + QStringLiteral("/AppData/Roaming/Thunderbird/Profiles");
        if (QDir(profils).exists())
            return profils;
    }
    throw std::runtime_error("la machine de démonstration n’a pas de profils Thunderbird");
}

void MachinePerformance::EcrisProfils(const QString& dossier, int profils, bool connecteurActif) {
    const QDir racine(DossierProfils(dossier));
    // Each rank gets both files; files from an earlier run are overwritten.
    for (int rang = 0; rang < profils; ++rang) {
        const QString profil = racine.filePath(NomProfil(rang));
        if (!QDir().mkpath(profil))
            throw std::runtime_error("profil impossible à créer : " + profil.toStdString());
        Ecris(profil + QStringLiteral("/extensions.json"),
              ContenusProfil::ExtensionsJson(rang, connecteurActif));
        Ecris(profil + QStringLiteral("/xulstore.json"), ContenusProfil::XulstoreJson(connecteurActif));
    }
}

// Software of other makers, each with its settings in many sections.
void MachinePerformance::GrossisRuche(const QString& dossier) {
    const QString nom = QStringLiteral("HKEY_CURRENT_USER");
    CleRegistre racine(nom);
    // The demo machine may have no user hive yet.
    FormatRegedit::ErreurLecture erreur;
    // An existing hive is parsed and the new keys are added to it; without one, the keys go into
    // an empty root.
    if (QFile::exists(RucheUtilisateur(dossier)) &&
        !FormatRegedit::Lis(Lis(RucheUtilisateur(dossier)), nom, racine, erreur))
        throw std::runtime_error("ruche de démonstration illisible");
    for (int e = 0; e < kEditeurs; ++e) {
        for (int p = 0; p < kProduits; ++p) {
            const QString produit = QStringLiteral("Editeur%1\\Produit%2").arg(e).arg(p);
            for (int s = 0; s < kSections; ++s) {
                // The path is split into components: e = 3, p = 1, s = 0 gives Software, Editeur3,
                // Produit1, Reglages, Section0.
                CleRegistre& cle = racine.CreeChemin(
                    (QStringLiteral("Software\\") + produit + QStringLiteral("\\Reglages\\Section%1").arg(s))
                        .split(QLatin1Char('\\')));
                cle.MetsValeur(QStringLiteral("Chemin"), 1,
                               Texte(QStringLiteral("C:\\Program Files\\") + produit));
                cle.MetsValeur(QStringLiteral("Ouvert"), 1, Texte(QStringLiteral("oui")));
                // Four bytes, each equal to s.
                cle.MetsValeur(QStringLiteral("Position"), 4, QByteArray(4, char(s)));
            }
        }
    }
    // The whole hive, old keys and new ones, replaces the file.
    Ecris(RucheUtilisateur(dossier), FormatRegedit::Ecris(racine, nom));
}
