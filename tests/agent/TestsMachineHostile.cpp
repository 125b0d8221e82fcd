// A damaged or hostile machine folder: links, special files, names Windows
// could not give, bombs. Each case runs the agent as a process on a fresh
// fixture machine, with a folder outside the machine that must stay exactly as
// it was, and the hostile entry left as it was found.
#include "AgentDeTest.h"
#include "ConstructeurZip.h"
#include "EntreesHostiles.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace {

// Profiles folder in host form, relative to Racine() with forward slashes, as in Racine() +
// kProfils + name. The Windows-form kProfilsThunderbird is used where the agent's own paths are
// built.
const char* const kProfils = "/C/Users/Utilisateur/AppData/Roaming/Thunderbird/Profiles/";
// Host-side path of the agent's package under the machine folder. It is moved, linked, turned into
// a FIFO or replaced by a bomb, depending on the case.
const char* const kPaquetAgent =
    "/C/Program Files/Vireline/Zarozezs/Thunderbird/Brevalto.Thunderbird.78+.xpi";

// Fixture that plays hostile-machine cases through Joue. Every case starts from an emptied machine
// folder.
class TestsMachineHostile : public AgentDeTest {
protected:
    // One hostile case: how to damage the machine, the command to run, the expected code and
    // message, and what must stay unchanged.
    struct Cas {
        const char* nom;
        // Plants the hostile entry; `dehors` is the folder outside the machine.
        std::function<void(const QString& dehors)> abime;
        QStringList commande;
        int code;
        // Expected in the agent's error output, its output or the journal; "%M"
        // stands for the machine folder, "%D" for the folder outside it.
        QString message;
        // The hostile entry, under the machine folder; it must stay as it was.
        QString entree;
        // Refused before anything is done: the whole machine stays as it was.
        bool machineIntacte = false;
        // What else must hold afterwards.
        std::function<void()> verifie = {};
    };

    // Host path of a profile folder, by default profile one, built the same way as kProfils.
    QString Profil(const char* nom = kProfilUn) const { return Racine() + kProfils + nom; }

    // Writes bytes to a host path, creating its parent folders first. A failed ASSERT here ends
    // only this helper, so the calling case carries on.
    void Ecris(const QString& chemin, const QByteArray& octets) const {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(chemin).absolutePath()));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(octets), octets.size());
    }

    // A machine of its own for each case.
    void RemetAZero() const {
        // The whole machine folder is deleted and recreated, so nothing from the previous case,
        // links included, reaches the next one.
        ASSERT_TRUE(QDir(Racine()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(Racine()));
    }

    // The order matters: reset, prepare profiles, plant the hostile entry, and only then take
    // snapshots. The snapshots therefore include the damage, and only changes made by the agent
    // are compared.
    void Joue(const Cas& c) {
        SCOPED_TRACE(c.nom);
        RemetAZero();
        PrepareThunderbird();
        // A folder outside the machine whose contents, taken after abime, must be identical once
        // the agent has run.
        const Sentinelle dehors;
        c.abime(dehors.Chemin());
        const auto avantDehors = dehors.Contenu();
        const auto avantMachine = EntreesHostiles::Contenu(Racine());
        const QString entree = Racine() + c.entree;
        // A description of the hostile entry itself, taken before the run, so a link or FIFO is
        // compared as what it is and not through its target.
        const QByteArray avantEntree = EntreesHostiles::Decrit(entree);

        const Execution execution = Agent(c.commande);
        EXPECT_EQ(execution.code, c.code)
            << execution.sortie.toStdString() << execution.erreurs.toStdString();
        QString message = c.message;
        // Fills in the placeholders before the search. For example, "%M/registre" becomes Racine()
        // + "/registre".
        message.replace("%M", Racine()).replace("%D", dehors.Chemin());
        // Read as the hostile entry it may be: never through a link, never from a FIFO.
        const QString lignes = QString::fromUtf8(EntreesHostiles::Decrit(Racine() + "/agent/journal.txt"));
        // The message may be in the error output, the normal output or the journal. An empty
        // message matches any text, so cases with "" check only code and state.
        EXPECT_TRUE(execution.erreurs.contains(message) || execution.sortie.contains(message) ||
                    lignes.contains(message))
            << message.toStdString() << "\n"
            << execution.sortie.toStdString() << execution.erreurs.toStdString();
        // Nothing outside the machine may change, whatever the outcome of the command.
        EXPECT_EQ(dehors.Contenu(), avantDehors);
        EXPECT_EQ(EntreesHostiles::Decrit(entree), avantEntree);
        // Set for cases refused before any work: every entry in the machine must match its earlier
        // snapshot.
        if (c.machineIntacte) {
            EXPECT_EQ(EntreesHostiles::Contenu(Racine()), avantMachine);
        }
        // verifie defaults to an empty function, so it is called only when the case gives one.
        if (c.verifie)
            c.verifie();
    }

    // The connector added and switched on in both profiles, as a removal finds it.
    void ConnecteurAjoute() const {
        // The add-on is switched on first, then the agent's package is copied into each profile as
        // kIdThunderbird with ".xpi".
        ActiveConnecteurDansProfils(true);
        for (const char* profil : {kProfilUn, kProfilDeux})
            CopieDonnee(Racine() + kPaquetAgent, UniChemin(kProfilsThunderbird) + UniChaine(profil) +
                                                     UniChaine("extensions") +
                                                     UniChaine(QString(kIdThunderbird) + ".xpi"));
    }

    // Lists every profile subfolder, not only the two named ones, and expects none to hold the
    // package. This also covers oddly named profiles.
    void AbsentDeChaqueProfil(const QString& profils) const {
        for (const QString& profil : QDir(profils).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_FALSE(QFileInfo::exists(profils + "/" + profil + "/extensions/" + kIdThunderbird + ".xpi"))
                << profil.toStdString();
    }

    // Opening brackets then closing ones. For example, Imbrique(3) gives "[[[]]]": 6 bytes nested
    // 3 levels deep.
    static QByteArray Imbrique(int profondeur) {
        return QByteArray(profondeur, '[') + QByteArray(profondeur, ']');
    }
};

// The modifying commands run with "--non-interactif", so a run never stops for an answer.
const QStringList kAjout = {"add", "thunderbird", "--non-interactif"};
const QStringList kRetrait = {"remove", "thunderbird", "--non-interactif"};
const QStringList kListe = {"list"};
const QStringList kDiagnostic = {"diagnostic", "--detaille"};

// Expected refusal line for a link that leaves drive C:. For example, Refuse("/registre") gives
// "Machine : %M/registre : lien refusé, il mène hors du lecteur C: (%D)\n". The target defaults to
// the outside folder.
QString Refuse(const QString& lien, const QString& cible = "%D") {
    return "Machine : %M" + lien + " : lien refusé, il mène hors du lecteur C: (" + cible + ")\n";
}

// Line for an agent file refused as unreadable. fichier is given without a leading slash because
// "/" follows %M here.
QString Illisible(const QString& fichier, const QString& raison) {
    return "vireline-agent : fichier illisible : %M/" + fichier + " : " + raison +
           " ; la machine est laissée telle quelle\n";
}

// Line for a hive refused by the registry layer. The hive file is left as it is.
QString RegistreIllisible(const QString& ruche, const QString& raison) {
    return "Registre : %M/registre/" + ruche + " : " + raison + " ; le fichier est laissé tel quel\n";
}

// Reasons quoted in the Illisible and RegistreIllisible lines, one per kind of special entry.
const QString kLien = "c’est un lien symbolique, il n’est pas suivi";
const QString kTube = "c’est un tube nommé, pas un fichier ordinaire";
const QString kSocket = "c’est un socket, pas un fichier ordinaire";

TEST_F(TestsMachineHostile, UnLienQuiMeneHorsDeLaMachineNeLaissePasserAucuneOperation) {
    const QString profil = QString(kProfils) + kProfilUn;
    // The unpacked-folder path: the add-on id under the profile's extensions folder, with no
    // ".xpi" suffix.
    const QString deplie = profil + "/extensions/" + kIdThunderbird;
    // Returns an abime that links Racine() + relatif to the outside folder plus cibleDansDehors.
    // The inner lambda copies both strings, so it stays valid after lien returns.
    const auto lien = [&](const QString& relatif, const QString& cibleDansDehors = "") {
        return [=](const QString& dehors) {
            EntreesHostiles::CreeLien(dehors + cibleDansDehors, Racine() + relatif);
        };
    };
    // The hive, or a store, moved outside and linked back.
    const auto deplace = [&](const QString& relatif) {
        return [=](const QString& dehors) {
            const QString nom = QFileInfo(relatif).fileName();
            // A missing entry is not moved. The link is still made, pointing at a name outside
            // that does not exist.
            if (QFileInfo::exists(Racine() + relatif)) {
                ASSERT_TRUE(QFile::rename(Racine() + relatif, dehors + "/" + nom));
            }
            EntreesHostiles::CreeLien(dehors + "/" + nom, Racine() + relatif);
        };
    };
    // Each case runs independently on a fresh machine through Joue.
    const Cas cas[] = {
        {"paquet déplié, ajout", lien(deplie), kAjout, 1, Refuse(deplie), deplie, false,
         [&] { EXPECT_TRUE(PaquetDansProfil(kProfilDeux)); }},
        {"paquet déplié, retrait",
         [&](const QString& dehors) {
             ConnecteurAjoute();
             // The connector is added first, so the removal meets the link. It stops with code 1,
             // yet profile two's copy is gone.
             EntreesHostiles::CreeLien(dehors, Racine() + deplie);
         },
         kRetrait, 1, Refuse(deplie), deplie, false, [&] { EXPECT_FALSE(PaquetDansProfil(kProfilDeux)); }},
        {"dossier extensions", lien(profil + "/extensions"), kAjout, 1, Refuse(profil + "/extensions"),
         profil + "/extensions"},
        {"profil entier",
         [&](const QString& dehors) {
             // The whole profile folder moves outside and a link replaces it. Profile two must
             // still receive its package.
             ASSERT_TRUE(QDir().rename(Profil(), dehors + "/profil"));
             EntreesHostiles::CreeLien(dehors + "/profil", Profil());
         },
         kAjout, 1, Refuse(profil, "%D/profil"), profil, false,
         [&] { EXPECT_TRUE(PaquetDansProfil(kProfilDeux)); }},
        {"paquet de l’agent", deplace(kPaquetAgent), kAjout, 1,
         Refuse(kPaquetAgent, "%D/" + QFileInfo(kPaquetAgent).fileName()), kPaquetAgent, false,
         [&] { AbsentDeChaqueProfil(Racine() + kProfils); }},
        {"paquet de l’agent vers un périphérique",
         [&](const QString&) { EntreesHostiles::CreeLien("/dev/zero", Racine() + kPaquetAgent); }, kAjout, 1,
         Refuse(kPaquetAgent, "/dev/zero"), kPaquetAgent, false,
         [&] { AbsentDeChaqueProfil(Racine() + kProfils); }},
        {"lien relatif qui remonte",
         [&](const QString& dehors) {
             // A relative link computed from the profile folder to the outside folder, so the
             // target is reached only by climbing out of the profile.
             EntreesHostiles::CreeLien(QDir(Profil()).relativeFilePath(dehors), Profil() + "/extensions");
         },
         kAjout, 1, Refuse(profil + "/extensions"), profil + "/extensions"},
        {"vers un autre lecteur",
         [&](const QString&) {
             // The target is inside the machine folder but on drive D. It is refused as leaving
             // C:, and /D/ext must stay empty.
             ASSERT_TRUE(QDir().mkpath(Racine() + "/D/ext"));
             EntreesHostiles::CreeLien(Racine() + "/D/ext", Profil() + "/extensions");
         },
         kAjout, 1, Refuse(profil + "/extensions", "%M/D/ext"), profil + "/extensions", false,
         [&] { EXPECT_TRUE(QDir(Racine() + "/D/ext").isEmpty()); }},
        {"lecteur C:",
         [&](const QString& dehors) {
             // The drive folder itself becomes a link. It gets a message of its own: a drive must
             // be a folder of the machine.
             ASSERT_TRUE(QDir().rename(Racine() + "/C", dehors + "/C"));
             EntreesHostiles::CreeLien(dehors + "/C", Racine() + "/C");
         },
         kAjout, 1, "Machine : %M/C : lien refusé, un lecteur doit être un dossier de la machine\n", "/C"},
        {"ruche HKLM.reg", deplace("/registre/HKLM.reg"), kListe, 2, RegistreIllisible("HKLM.reg", kLien),
         "/registre/HKLM.reg", true},
        {"dossier registre", lien("/registre"), kAjout, 2,
         RegistreIllisible("HKLM.reg", "son dossier %M/registre est un lien symbolique, il n’est pas suivi"),
         "/registre", true},
        {"verrou de HKCU.reg", lien("/registre/HKCU.reg.lock", "/garde.txt"), kAjout, 1,
         "Registre : %M/registre/HKCU.reg : modification refusée : fichier de verrou impossible à ouvrir : "
         "%M/registre/HKCU.reg.lock",
         "/registre/HKCU.reg.lock"},
        {"journal", lien("/agent/journal.txt", "/garde.txt"), kAjout, 2,
         Illisible("agent/journal.txt", kLien), "/agent/journal.txt", true},
        {"journal, affiché",
         lien("/agent/journal.txt", "/garde.txt"),
         {"journal"},
         2,
         "vireline-agent : journal illisible : %M/agent/journal.txt : " + kLien + "\n",
         "/agent/journal.txt",
         true},
        {"dossier agent", lien("/agent"), kListe, 2,
         Illisible("agent/pseudoprefs.json",
                   "son dossier %M/agent est un lien symbolique, il n’est pas suivi"),
         "/agent", true},
        {"pseudo-préférences", deplace("/agent/pseudoprefs.json"), kRetrait, 2,
         Illisible("agent/pseudoprefs.json", kLien), "/agent/pseudoprefs.json", true},
        {"réglages de l’agent", deplace("/agent/reglages.ini"), kListe, 2,
         Illisible("agent/reglages.ini", kLien), "/agent/reglages.ini", true},
        {"machine.ini", deplace("/machine.ini"), kListe, 2, Illisible("machine.ini", kLien), "/machine.ini",
         true},
        {"bureau.json", deplace("/bureau.json"), kListe, 2, Illisible("bureau.json", kLien), "/bureau.json",
         true},
        {"programmes.json", deplace("/programmes.json"), kDiagnostic, 2, Illisible("programmes.json", kLien),
         "/programmes.json", true},
    };
    for (const Cas& c : cas)
        Joue(c);
}

// A link that stays in its drive is followed, as Windows follows a junction.
TEST_F(TestsMachineHostile, UnLienDansLeMemeLecteurEstSuivi) {
    const Cas c = {
        "dossier extensions ailleurs sur C:",
        [&](const QString&) {
            ASSERT_TRUE(QDir().mkpath(Racine() + "/C/Ailleurs/extensions"));
            EntreesHostiles::CreeLien(Racine() + "/C/Ailleurs/extensions", Profil() + "/extensions");
        },
        kAjout,
        1,
        "",
        QString(kProfils) + kProfilUn + "/extensions",
        false,
        [&] {
            // The package lands at the link's target on C:, which shows the link was followed.
            EXPECT_TRUE(QFileInfo(Racine() + "/C/Ailleurs/extensions/" + kIdThunderbird + ".xpi").isFile());
        }};
    Joue(c);
}

TEST_F(TestsMachineHostile, UnFichierSpecialEstRefuseSansAttendre) {
    const QString profil = QString(kProfils) + kProfilUn;
    // Both helpers ignore the outside folder and create the special entry inside the machine.
    const auto tube = [&](const QString& relatif) {
        return [=](const QString&) { EntreesHostiles::CreeTube(Racine() + relatif); };
    };
    const auto socket = [&](const QString& relatif) {
        return [=](const QString&) { EntreesHostiles::CreeSocket(Racine() + relatif); };
    };
    // The failure line for profile one's extensions.json, in Windows form and preceded by a tab.
    const QString echecExtensions = "\tÉchec à l’ouverture du fichier "
                                    ":C:\\Users\\Utilisateur\\AppData\\Roaming\\Thunderbird\\Profiles\\" +
                                    QString(kProfilUn) + "\\extensions.json";
    const Cas cas[] = {
        {"ruche HKLM.reg", tube("/registre/HKLM.reg"), kListe, 2, RegistreIllisible("HKLM.reg", kTube),
         "/registre/HKLM.reg", true},
        {"ruche HKCU.reg", socket("/registre/HKCU.reg"), kAjout, 2, RegistreIllisible("HKCU.reg", kSocket),
         "/registre/HKCU.reg", true},
        {"extensions.json, liste", tube(profil + "/extensions.json"), kListe, 0, echecExtensions,
         profil + "/extensions.json"},
        {"extensions.json, ajout", tube(profil + "/extensions.json"), kAjout, 1, echecExtensions,
         profil + "/extensions.json"},
        {"extensions.json, diagnostic", tube(profil + "/extensions.json"), kDiagnostic, 0, echecExtensions,
         profil + "/extensions.json"},
        {"extensions.json, socket", socket(profil + "/extensions.json"), kListe, 0, echecExtensions,
         profil + "/extensions.json"},
        {"xulstore.json",
         [&](const QString&) {
             // The connector is switched on first so the add reaches the step that reads
             // xulstore.json, which is a FIFO here.
             ActiveConnecteurDansProfils(true);
             EntreesHostiles::CreeTube(Racine() + profil + "/xulstore.json");
         },
         kAjout, 0,
         "\tÉchec à l’ouverture du fichier "
         ":C:\\Users\\Utilisateur\\AppData\\Roaming\\Thunderbird\\Profiles\\" +
             QString(kProfilUn) + "\\xulstore.json",
         profil + "/xulstore.json"},
        {"paquet de l’agent", tube(kPaquetAgent), kAjout, 1, "", kPaquetAgent, false,
         [&] { AbsentDeChaqueProfil(Racine() + kProfils); }},
        {"pseudo-préférences", tube("/agent/pseudoprefs.json"), kAjout, 2,
         Illisible("agent/pseudoprefs.json", kTube), "/agent/pseudoprefs.json", true},
        {"journal", tube("/agent/journal.txt"), kListe, 2, Illisible("agent/journal.txt", kTube),
         "/agent/journal.txt", true},
        {"réglages de l’agent", tube("/agent/reglages.ini"), kListe, 2,
         Illisible("agent/reglages.ini", kTube), "/agent/reglages.ini", true},
        {"machine.ini", tube("/machine.ini"), kListe, 2, Illisible("machine.ini", kTube), "/machine.ini",
         true},
        {"bureau.json", socket("/bureau.json"), kListe, 2, Illisible("bureau.json", kSocket), "/bureau.json",
         true},
    };
    for (const Cas& c : cas)
        Joue(c);
}

// A host name that Windows could not give names no profile: a folder named
// "x\..\..\Cible" must not lead the package to C:\Cible.
TEST_F(TestsMachineHostile, UnNomQuiNEstPasWindowsNeDesignePasUnProfil) {
    // Each name holds backslashes or a character Windows does not allow in names, so none can be a
    // real profile.
    const char* const noms[] = {
        "x\\..\\..\\..\\..\\..\\..\\..\\Cible", "a:b", "q?", "p|q", "l<t", "g>t", "g\"u", "e*", "ta\tb"};
    for (const char* nom : noms) {
        const QString profil = QString(kProfils) + QString::fromUtf8(nom);
        // Every case plants a profile with a minimal extensions.json under one odd name. Joue runs
        // while profil is still in scope, so the reference capture is valid.
        const Cas c = {nom,
                       [&](const QString&) {
                           Ecris(Racine() + profil + "/extensions.json",
                                 R"({"schemaVersion":35,"addons":[]})");
                       },
                       kAjout,
                       1,
                       "[4/6] Ajout du connecteur… fait.",
                       profil + "/extensions.json",
                       false,
                       [&] {
                           // Nothing is created in the odd profile and nothing at C/Cible, while
                           // the real profile one still gets its package.
                           EXPECT_FALSE(QFileInfo::exists(Racine() + profil + "/extensions"));
                           EXPECT_FALSE(QFileInfo::exists(Racine() + "/C/Cible"));
                           EXPECT_TRUE(PaquetDansProfil(kProfilUn));
                       }};
        Joue(c);
    }
}

// Sizes fit the formats: a bomb is refused before it is unpacked or parsed,
// and a nesting deeper than any real file never reaches the stack's end.
TEST_F(TestsMachineHostile, UneBombeEstRefuseeSansLaDeplier) {
    const QString profil = QString(kProfils) + kProfilUn;
    const QString paquetProfil = profil + "/extensions/" + kIdThunderbird + ".xpi";
    // A zip whose only manifest.json carries the version and a string of 60,000,000 spaces.
    const auto bombe = [](const char* version) {
        return OctetsZip({{"manifest.json", QStringLiteral(R"({"version":"%1","x":")").arg(version).toUtf8() +
                                                QByteArray(60 * 1000 * 1000, ' ') + "\"}"}});
    };
    const QByteArray grosseBombe = bombe("3.2.0");
    const Cas cas[] = {
        {"manifeste du paquet de l’agent",
         [&](const QString&) { Ecris(Racine() + kPaquetAgent, grosseBombe); }, kListe, 0,
         // No connector version is known: no line says one.
         "  Version : 91\n  Compatibilité : Versions prises en charge : 68, 78, 91\n\n"
         "    *Compatible avec l'Oubliex!\n\nPostbox",
         kPaquetAgent},
        {"manifeste du paquet d’un profil, diagnostic",
         [&](const QString&) { Ecris(Racine() + paquetProfil, grosseBombe); }, kDiagnostic, 0, "",
         paquetProfil},
        {"manifeste du paquet d’un profil, retrait",
         [&](const QString&) {
             ConnecteurAjoute();
             // entree is "", so the before/after comparison is of Racine() itself. The bomb copy
             // must be removed all the same.
             Ecris(Racine() + paquetProfil, grosseBombe);
         },
         kRetrait, 0, "Le connecteur est retiré.\n", "", false,
         [&] { EXPECT_FALSE(PaquetDansProfil(kProfilUn)); }},
        {"pseudo-préférences",
         [&](const QString&) {
             // 2 × 1024 × 1024 spaces plus the two braces gives 2,097,154 bytes, the size quoted
             // against the 1 Mio cap.
             Ecris(Racine() + "/agent/pseudoprefs.json", "{" + QByteArray(2 * 1024 * 1024, ' ') + "}");
         },
         kListe, 2, Illisible("agent/pseudoprefs.json", "fichier trop grand : 2097154 octets, 1 Mio au plus"),
         "/agent/pseudoprefs.json", true},
        {"ruche",
         [&](const QString&) {
             // The 38-byte header plus 16,777,216 bytes gives 16,777,254 bytes, just over the 16
             // Mio cap quoted in the message.
             Ecris(Racine() + "/registre/HKCU.reg",
                   "Windows Registry Editor Version 5.00\r\n" + QByteArray(16 * 1024 * 1024, ';'));
         },
         kListe, 2, RegistreIllisible("HKCU.reg", "fichier trop grand : 16777254 octets, 16 Mio au plus"),
         "/registre/HKCU.reg", true},
        {"bureau.json imbriqué",
         [&](const QString&) { Ecris(Racine() + "/bureau.json", "{\"x\":" + Imbrique(100000) + "}"); },
         kListe, 2, Illisible("bureau.json", "JSON imbriqué sur plus de 100 niveaux"), "/bureau.json", true},
        {"extensions.json imbriqué",
         [&](const QString&) { Ecris(Racine() + profil + "/extensions.json", Imbrique(100000)); }, kAjout, 1,
         "\tException inattendue lors de la lecture du fichier :", profil + "/extensions.json"},
        {"liste des modules imbriquée",
         [&](const QString&) {
             // A million levels under "addons" end in a reported exception, while the diagnostic
             // still exits 0.
             Ecris(Racine() + profil + "/extensions.json", "{\"addons\":" + Imbrique(1000000) + "}");
         },
         kDiagnostic, 0,
         "\tException inattendue lors de la lecture du fichier :", profil + "/extensions.json"},
        {"xulstore.json imbriqué",
         [&](const QString&) {
             // With a xulstore.json nested a million levels in profile one, the add still exits 0
             // and reports the connector visible in profile two.
             ActiveConnecteurDansProfils(true);
             Ecris(Racine() + profil + "/xulstore.json",
                   "{\"chrome://messenger/content/messengercompose/messengercompose.xhtml\":" +
                       Imbrique(1000000) + "}");
         },
         kAjout, 0, "Le connecteur est visible dans le profil : " + QString(kProfilDeux),
         profil + "/xulstore.json"},
    };
    for (const Cas& c : cas)
        Joue(c);
}

// The journal only grows: of a very long one, only the last lines are shown.
TEST_F(TestsMachineHostile, DUnJournalTresLongSeulesLesDernieresLignesSontMontrees) {
    const Cas c = {"journal de 17 Mio",
                   [&](const QString&) {
                       // 17 × 1024 × 1024 = 17,825,792 "x" bytes plus their newline make
                       // 17,825,793 bytes, the exact count the message says is left aside.
                       Ecris(Racine() + "/agent/journal.txt",
                             QByteArray(17 * 1024 * 1024, 'x') + "\n[1]\tdernière ligne\n");
                   },
                   {"journal"},
                   0,
                   "Journal : seules ses dernières lignes sont montrées, 17825793 octets plus anciens sont "
                   "laissés de côté\n",
                   "/agent/journal.txt",
                   true};
    Joue(c);
}

} // namespace
