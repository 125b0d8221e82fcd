/*
 * Writes a mail client's profiles the way the client leaves them after its first run, and finds
 * the profiles already on disk. Cree turns each DescriptionProfil into a folder under
 * DossierProfils holding an add-on list, a toolbar store and a preferences file. It then writes
 * profiles.ini in DossierDonnees; the helpers in the anonymous namespace build each file's bytes.
 * Liste keeps only the subfolders that hold extensions.json, and NomDossierAuHasard makes folder
 * names in the client's random-prefix form.
 */
#include "ProfilsMozilla.h"

#include "BarreComposition.h"
#include "EcrituresMachine.h"
#include "InventaireModules.h"
#include "RoutinesFichier.h"
#include "RoutinesRepertoire.h"

#include <QRandomGenerator>

namespace {

// Each line is UTF-8 and ends with a single LF.
QByteArray Ligne(const QString& texte) {
    return texte.toUtf8() + '\n';
}

// For example, the name extensions.lastAppVersion with the value 91.13.1 gives the line
// user_pref("extensions.lastAppVersion", "91.13.1");
QByteArray Preference(const QString& nom, const QString& valeur) {
    return Ligne(QStringLiteral("user_pref(\"%1\", \"%2\");").arg(nom, valeur));
}

// The account of the profile's owner, when there is one.
QByteArray Preferences(const LogicielMessagerie& logiciel, const DescriptionProfil& profil) {
    // A header comment line followed by one blank line.
    QByteArray texte = Ligne(QStringLiteral("// Mozilla User Preferences")) + '\n';
    texte += Preference(QStringLiteral("extensions.lastAppVersion"), logiciel.versionProduit);
    // With no address, the file holds only the version preference, like a profile made at first
    // start.
    if (profil.adresse.isEmpty())
        return texte;
    const QString domaine = profil.adresse.section(QLatin1Char('@'), 1);
    // One account, account1, tied to identity id1 and server server1, all with fixed names. The
    // account manager lists it and makes it the default.
    texte += Preference(QStringLiteral("mail.account.account1.identities"), QStringLiteral("id1"));
    texte += Preference(QStringLiteral("mail.account.account1.server"), QStringLiteral("server1"));
    texte += Preference(QStringLiteral("mail.accountmanager.accounts"), QStringLiteral("account1"));
    texte += Preference(QStringLiteral("mail.accountmanager.defaultaccount"), QStringLiteral("account1"));
    texte += Preference(QStringLiteral("mail.identity.id1.fullName"), profil.nomUtilisateur);
    texte += Preference(QStringLiteral("mail.identity.id1.useremail"), profil.adresse);
    texte += Preference(QStringLiteral("mail.server.server1.hostname"), QStringLiteral("imap.") + domaine);
    texte += Preference(QStringLiteral("mail.server.server1.type"), QStringLiteral("imap"));
    texte += Preference(QStringLiteral("mail.server.server1.userName"), profil.adresse);
    return texte;
}

QByteArray ProfilesIni(const std::vector<DescriptionProfil>& profils) {
    QByteArray texte = Ligne(QStringLiteral("[General]")) + Ligne(QStringLiteral("StartWithLastProfile=1")) +
                       Ligne(QStringLiteral("Version=2"));
    // Sections are numbered by position from 0, and an empty vector leaves only the [General]
    // section.
    for (size_t i = 0; i < profils.size(); ++i) {
        texte += '\n' + Ligne(QStringLiteral("[Profile%1]").arg(i));
        texte += Ligne(QStringLiteral("Name=") + profils[i].nom);
        texte += Ligne(QStringLiteral("IsRelative=1"));
        // IsRelative=1 makes Path relative to the data folder, written with a forward slash.
        texte += Ligne(QStringLiteral("Path=Profiles/") + profils[i].dossier);
        // Only the first profile gets Default=1.
        if (i == 0)
            texte += Ligne(QStringLiteral("Default=1"));
    }
    return texte;
}

// A compact dump with no indentation.
QByteArray Json(const nlohmann::ordered_json& document) {
    return QByteArray::fromStdString(document.dump());
}

} // namespace

void ProfilsMozilla::Cree(const LogicielMessagerie& logiciel, const std::vector<DescriptionProfil>& profils) {
    for (const DescriptionProfil& profil : profils) {
        const UniChemin dossier = logiciel.DossierProfils() + UniChaine(profil.dossier);
        // Every profile gets the same fresh add-on list from InventaireModules::Nouveau.
        EcrituresMachine::Ecris(dossier + "extensions.json", Json(InventaireModules::Nouveau(logiciel)));
        EcrituresMachine::Ecris(dossier + "xulstore.json", Json(BarreComposition::Nouvelle()));
        EcrituresMachine::Ecris(dossier + "prefs.js", Preferences(logiciel, profil));
    }
    // profiles.ini is written after all the profile folders, so a write that throws part-way
    // leaves no profiles.ini from this call.
    EcrituresMachine::Ecris(logiciel.DossierDonnees() + "profiles.ini", ProfilesIni(profils));
}

std::vector<UniChemin> ProfilsMozilla::Liste(const LogicielMessagerie& logiciel) {
    std::vector<UniChemin> profils;
    const UniChemin racine = logiciel.DossierProfils();
    for (const UniChaine& nom :
         RoutinesRepertoire::ListeTousLesFichiers(racine, true, false, false, "*", true)) {
        const UniChemin dossier = racine + nom;
        // Folders without extensions.json are not counted as profiles.
        if (RoutinesFichier::FichierExiste(dossier + "extensions.json"))
            profils.push_back(dossier);
    }
    return profils;
}

QString ProfilsMozilla::NomDossierAuHasard(const QString& nom) {
    // Eight draws from 36 signs, each in [0, 36). For example, "k3j9x2ab" with the name
    // "default-release" gives "k3j9x2ab.default-release".
    static const QString signes = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QString prefixe;
    for (int i = 0; i < 8; ++i)
        prefixe += signes.at(QRandomGenerator::global()->bounded(signes.size()));
    return prefixe + QLatin1Char('.') + nom;
}
