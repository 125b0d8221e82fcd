#include "ClientMessagerie.h"

#include "Bureau.h"
#include "PaquetModule.h"
#include "ProfilsMozilla.h"
#include "RoutinesRepertoire.h"

#include <iostream>
#include <thread>

using nlohmann::ordered_json;

namespace {

const QString kClasseFenetre = QStringLiteral("MozillaWindowClass");

// Lets QString values go straight into std::cout and std::cerr in this file, converted through
// toStdString.
std::ostream& operator<<(std::ostream& flux, const QString& texte) {
    return flux << texte.toStdString();
}

// A profile's name in messages is the last component of its folder path.
QString NomProfil(const UniChemin& profil) {
    return profil.DonneDernierComposantChemin().DonneQString();
}

// A missing key or a non-string value gives an empty QString instead of throwing, so Etat and
// PlaceBoutons cope with entries of any shape.
QString Texte(const ordered_json& module, const char* cle) {
    const auto it = module.find(cle);
    return (it != module.end() && it->is_string()) ? QString::fromStdString(it->get<std::string>())
                                                   : QString();
}

// A profile file left as it was, and why.
void SignaleLaisse(const std::string& raison) {
    std::cerr << "client-messagerie : " << raison << " ; fichier laissé tel quel\n";
}

// Names the file whose JSON had the wrong shape, then the library's own message.
void SignaleContenu(const FichierProfil& fichier, const nlohmann::json::exception& e) {
    SignaleLaisse(fichier.DonneChemin().PreteCString() + " : contenu inattendu (" + e.what() + ")");
}

// Runs `action` on a profile's files; false, with a message, when one of them is
// unreadable or not in the expected shape, and then left as it was.
template <typename Action> bool SansErreurProfil(const FichierProfil& fichier, Action action) {
    // Only these two exception kinds become a false result; any other exception goes on to the
    // caller.
    try {
        action();
        return true;
    } catch (const ErreurProfil& e) {
        SignaleLaisse(e.what());
    } catch (const nlohmann::json::exception& e) {
        SignaleContenu(fichier, e);
    }
    return false;
}

// True only when the add-on's package, found through the list's recorded path, can be read and
// declares a compose action; a read error is dropped here, and the button is then simply not
// placed.
bool PossedeActionComposition(const InventaireModules& inventaire, const QString& identifiant) {
    PaquetModule paquet;
    QString erreur;
    return paquet.Lis(inventaire.CheminPaquet(identifiant), erreur) && paquet.PossedeActionComposition();
}

// Lists the packages of the profile's "extensions" folder that the list does not
// know yet, or in a new version; true when the list changed.
bool ListePaquets(InventaireModules& inventaire, const UniChemin& profil) {
    // Each *.xpi file listed in the profile's extensions folder is read as a package; an
    // unreadable or misnamed one is reported and skipped without stopping the scan.
    bool change = false;
    const UniChemin extensions = profil + "extensions";
    for (const UniChaine& nom :
         RoutinesRepertoire::ListeTousLesFichiers(extensions, false, false, false, "*.xpi")) {
        PaquetModule paquet;
        QString erreur;
        if (!paquet.Lis(extensions + nom, erreur)) {
            std::cerr << "client-messagerie : " << (extensions + nom).DonneQString() << " : " << erreur
                      << " ; paquet ignoré\n";
            continue;
        }
        // The client only takes a package named after the add-on it holds.
        if (nom.DonneQString().compare(paquet.DonneIdentifiant() + QStringLiteral(".xpi"),
                                       Qt::CaseInsensitive) != 0) {
            std::cerr << "client-messagerie : " << (extensions + nom).DonneQString()
                      << " : le paquet ne porte pas le nom de son module (" << paquet.DonneIdentifiant()
                      << ".xpi) ; paquet ignoré\n";
            continue;
        }
        // Looked up before AjoutePaquet so the message can tell an addition from an update; when
        // AjoutePaquet answers false, nothing is printed and `change` keeps its value.
        const bool nouveau = inventaire.Trouve(paquet.DonneIdentifiant()) == nullptr;
        if (!inventaire.AjoutePaquet(paquet, extensions + nom))
            continue;
        change = true;
        std::cout << "Profil " << NomProfil(profil) << " : module " << paquet.DonneIdentifiant() << ' '
                  << paquet.DonneVersion() << (nouveau ? " ajouté, désactivé\n" : " mis à jour\n");
    }
    return change;
}

} // namespace

// Keeps a reference to `logiciel`, so that LogicielMessagerie must outlive this object.
ClientMessagerie::ClientMessagerie(const LogicielMessagerie& logiciel_,
                                   std::chrono::milliseconds delaiModules_)
    : logiciel(logiciel_), delaiModules(delaiModules_) {}

// Only the executable path is compared, without case; the window class is not checked.
bool ClientMessagerie::EstOuvert() const {
    for (const Bureau::Fenetre& fenetre : Bureau::Fenetres()) {
        if (fenetre.cheminExecutable.compare(logiciel.cheminExecutable.DonneQString(), Qt::CaseInsensitive) ==
            0)
            return true;
    }
    return false;
}

// A single profile is made, its folder named at random from the client's default suffix, which is
// also passed as the second field; the last two fields are empty.
void ClientMessagerie::CreePremierProfil() const {
    const DescriptionProfil profil = {ProfilsMozilla::NomDossierAuHasard(logiciel.suffixeProfilParDefaut),
                                      logiciel.suffixeProfilParDefaut, QString(), QString()};
    ProfilsMozilla::Cree(logiciel, {profil});
    std::cout << "Premier démarrage : profil " << profil.dossier << " créé\n";
}

// The list is read before the scan so additions compare with what is recorded. The toolbar is read
// only when something was removed, and each file is written only when it changed, so an unchanged
// profile is left untouched.
bool ClientMessagerie::RepereModules(const UniChemin& profil) const {
    InventaireModules inventaire(profil);
    return SansErreurProfil(inventaire.DonneFichier(), [&] {
        inventaire.Lis();
        const bool ajouts = ListePaquets(inventaire, profil);
        const std::vector<QString> retires = inventaire.RetireDisparus();
        // A removed add-on's button leaves the compose toolbar with it.
        BarreComposition barre(profil);
        if (!retires.empty())
            barre.Lis();
        bool barreChangee = false;
        for (const QString& identifiant : retires) {
            // Calling EnleveBouton before `|| barreChangee` keeps it running for every removed
            // add-on, even after one change was already found.
            barreChangee = barre.EnleveBouton(identifiant) || barreChangee;
            std::cout << "Profil " << NomProfil(profil) << " : module " << identifiant
                      << " retiré, son paquet a disparu\n";
        }
        if (ajouts || !retires.empty())
            inventaire.Enregistre();
        if (barreChangee)
            barre.Enregistre();
    });
}

// When OuvreFenetre answers true, that alone counts as a toolbar change and causes a write. A
// false answer from PlaceBouton is neither reported nor counted.
bool ClientMessagerie::PlaceBoutons(const UniChemin& profil) const {
    InventaireModules inventaire(profil);
    BarreComposition barre(profil);
    return SansErreurProfil(inventaire.DonneFichier(), [&] {
        inventaire.Lis();
        barre.Lis();
        bool change = barre.OuvreFenetre();
        for (const ordered_json& module : inventaire.DonneModules()) {
            const QString identifiant = Texte(module, "id");
            // `active` defaults to false when absent, so an entry without that key counts as
            // disabled and gets no button.
            if (!module.value("active", false) || !PossedeActionComposition(inventaire, identifiant) ||
                !barre.PlaceBouton(identifiant))
                continue;
            change = true;
            std::cout << "Profil " << NomProfil(profil) << " : bouton de " << identifiant
                      << " placé dans la barre de rédaction\n";
        }
        if (change)
            barre.Enregistre();
    });
}

// An already open client is reported as a success without scanning any package.
ClientMessagerie::CodeSortie ClientMessagerie::Demarre() const {
    if (EstOuvert()) {
        std::cout << logiciel.nom << " est déjà ouvert\n";
        return Reussite;
    }
    std::vector<UniChemin> profils = ProfilsMozilla::Liste(logiciel);
    if (profils.empty()) {
        try {
            CreePremierProfil();
        } catch (const std::runtime_error& e) {
            std::cerr << "client-messagerie : " << e.what() << '\n';
            return Echec;
        }
        // Listed again so that the profile just made is scanned below.
        profils = ProfilsMozilla::Liste(logiciel);
    }
    // If the window cannot open, no profile is scanned and the start fails.
    if (!Bureau::OuvreFenetre(kClasseFenetre, logiciel.cheminExecutable.DonneQString()))
        return Echec;
    // A real client shows its window at once and records the packages it finds a while later.
    std::this_thread::sleep_for(delaiModules);
    bool reussi = true;
    for (const UniChemin& profil : profils)
        reussi = RepereModules(profil) && reussi;
    std::cout << logiciel.nom << " est ouvert\n";
    return reussi ? Reussite : Echec;
}

ClientMessagerie::CodeSortie ClientMessagerie::Quitte() const {
    // Quitting always answers Reussite; zero closed windows only changes the message.
    const int fermees = Bureau::FermeFenetresDe(logiciel.cheminExecutable.DonneQString());
    std::cout << logiciel.nom << (fermees > 0 ? " est fermé\n" : " n’était pas ouvert\n");
    return Reussite;
}

// Counts the profiles whose list holds the add-on (enabled too, with seulementActif); for the
// others the lambda returns early, which SansErreurProfil still counts as success. For example,
// three readable profiles without the add-on give trouves 0 and reussi true, hence MauvaiseEntree
// (2); a file error in any profile gives Echec even when nothing matched.
ClientMessagerie::CodeSortie ClientMessagerie::ChangeModule(const QString& identifiant, bool seulementActif,
                                                            const QString& quoi,
                                                            const Changement& changement) const {
    int trouves = 0;
    bool reussi = true;
    for (const UniChemin& profil : ProfilsMozilla::Liste(logiciel)) {
        InventaireModules inventaire(profil);
        BarreComposition barre(profil);
        const auto change = [&] {
            inventaire.Lis();
            const ordered_json* module = inventaire.Trouve(identifiant);
            if (!module || (seulementActif && !module->value("active", false)))
                return;
            ++trouves;
            barre.Lis();
            // The toolbar is read for every kind of change, and the message prints even when
            // neither file changed.
            const Changements changements = changement(inventaire, barre);
            if (changements.modules)
                inventaire.Enregistre();
            if (changements.barre)
                barre.Enregistre();
            std::cout << "Profil " << NomProfil(profil) << " : " << identifiant << ' ' << quoi << '\n';
        };
        reussi = SansErreurProfil(inventaire.DonneFichier(), change) && reussi;
    }
    if (trouves == 0 && reussi) {
        std::cerr << "client-messagerie : aucun profil de " << logiciel.nom
                  << (seulementActif ? " n’a le module activé : " : " ne liste le module : ") << identifiant
                  << '\n';
        return MauvaiseEntree;
    }
    return reussi ? Reussite : Echec;
}

ClientMessagerie::CodeSortie ClientMessagerie::Active(const QString& identifiant) const {
    return ChangeActivation(identifiant, true);
}

ClientMessagerie::CodeSortie ClientMessagerie::Desactive(const QString& identifiant) const {
    return ChangeActivation(identifiant, false);
}

// `quoi` is a bare word here, while the button commands pass text that starts with a colon, giving
// "Profil X : id activé" and "Profil X : id : bouton retiré …".
ClientMessagerie::CodeSortie ClientMessagerie::ChangeActivation(const QString& identifiant,
                                                                bool actif) const {
    return ChangeModule(identifiant, false, actif ? QStringLiteral("activé") : QStringLiteral("désactivé"),
                        [&](InventaireModules& modules, BarreComposition&) {
                            Changements c;
                            // `barre` stays false, so the toolbar is never written by an
                            // activation change.
                            c.modules = modules.MetsActif(identifiant, actif);
                            return c;
                        });
}

// EstOuvert is checked again after a start, because Demarre can answer Echec with the window open
// (a profile scan failed) or fail before opening it; only the second case stops here, and a failed
// start still lowers the final result.
ClientMessagerie::CodeSortie ClientMessagerie::Ecrit() const {
    const CodeSortie demarrage = EstOuvert() ? Reussite : Demarre();
    if (!EstOuvert())
        return Echec;
    bool reussi = demarrage == Reussite;
    for (const UniChemin& profil : ProfilsMozilla::Liste(logiciel))
        reussi = PlaceBoutons(profil) && reussi;
    // A second window of the same class stands for the compose window, opened only after buttons
    // are placed in every profile.
    if (!Bureau::OuvreFenetre(kClasseFenetre, logiciel.cheminExecutable.DonneQString()))
        return Echec;
    std::cout << "Fenêtre de rédaction ouverte\n";
    return reussi ? Reussite : Echec;
}

// Only profiles where the add-on is enabled are touched; the toolbar is written only when
// MasqueBouton reports a change.
ClientMessagerie::CodeSortie ClientMessagerie::MasqueBouton(const QString& identifiant) const {
    return ChangeModule(identifiant, true, QStringLiteral(": bouton retiré de la barre de rédaction"),
                        [&](InventaireModules&, BarreComposition& barre) {
                            Changements c;
                            c.barre = barre.MasqueBouton(identifiant);
                            return c;
                        });
}

// Mirrors MasqueBouton: enabled add-ons only, and a write only when MontreBouton reports a change.
ClientMessagerie::CodeSortie ClientMessagerie::MontreBouton(const QString& identifiant) const {
    return ChangeModule(identifiant, true, QStringLiteral(": bouton remis dans la barre de rédaction"),
                        [&](InventaireModules&, BarreComposition& barre) {
                            Changements c;
                            c.barre = barre.MontreBouton(identifiant);
                            return c;
                        });
}

// A file error in one profile is reported after the lines already printed for it, and the next
// profile still runs; nothing is written here, so the "left as it was" note of SansErreurProfil is
// not added.
ClientMessagerie::CodeSortie ClientMessagerie::Etat() const {
    std::cout << logiciel.nom << (EstOuvert() ? " : ouvert\n" : " : fermé\n");
    bool reussi = true;
    for (const UniChemin& profil : ProfilsMozilla::Liste(logiciel)) {
        std::cout << "Profil " << NomProfil(profil) << '\n';
        InventaireModules inventaire(profil);
        BarreComposition barre(profil);
        try {
            inventaire.Lis();
            barre.Lis();
            for (const ordered_json& module : inventaire.DonneModules()) {
                const QString identifiant = Texte(module, "id");
                std::cout << "  " << identifiant << ' ' << Texte(module, "version") << " : "
                          << (module.value("active", false) ? "activé" : "désactivé")
                          << (barre.AfficheBouton(identifiant) ? ", bouton dans la barre de rédaction" : "")
                          << '\n';
            }
        } catch (const ErreurProfil& e) {
            std::cerr << "client-messagerie : " << e.what() << '\n';
            reussi = false;
        } catch (const nlohmann::json::exception& e) {
            SignaleContenu(inventaire.DonneFichier(), e);
            reussi = false;
        }
    }
    return reussi ? Reussite : Echec;
}
