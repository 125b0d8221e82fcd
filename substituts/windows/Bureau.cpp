/*
 * Simulates the desktop's list of open windows as a shared JSON file, bureau.json in the machine's
 * folder. Each operation opens the file through FichierJsonPartage with VerifieBureau as its
 * validator, then reads it or edits it inside Modifie, whose callback answers whether the document
 * changed. A window handle is its numeric identifier cast to HWND, taken from a counter kept in
 * the file; new windows go to the front of the list.
 */
#include "Bureau.h"

#include "FichierJsonPartage.h"
#include "Machine.h"

#include <QSet>
#include <iostream>

using nlohmann::json;

namespace {

// Window handles are 32-bit values on Windows, even in a 64-bit process.
constexpr quint64 kIdentifiantMax = 0xFFFFFFFFu;

bool EstTexteNonVide(const json& objet, const char* cle) {
    const auto it = objet.find(cle);
    return it != objet.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

// Only unsigned JSON integers count; the range then excludes 0 and anything that does not fit a
// 32-bit handle.
bool EstIdentifiant(const json& valeur) {
    return valeur.is_number_unsigned() && valeur.get<quint64>() >= 1 &&
           valeur.get<quint64>() <= kIdentifiantMax;
}

// `vus` carries the identifiers of earlier windows in the same list, so the first repeated one is
// reported.
QString VerifieFenetre(const json& fenetre, QSet<quint64>& vus) {
    if (!fenetre.is_object())
        return QStringLiteral("une fenêtre n’est pas un objet");
    if (!fenetre.contains("identifiant") || !EstIdentifiant(fenetre.at("identifiant")))
        return QStringLiteral("une fenêtre n’a pas d’identifiant entre 1 et 4294967295");
    if (!EstTexteNonVide(fenetre, "classe") || !EstTexteNonVide(fenetre, "executable"))
        return QStringLiteral("une fenêtre n’a pas de classe ou d’exécutable");
    const quint64 identifiant = fenetre.at("identifiant").get<quint64>();
    if (vus.contains(identifiant))
        return QStringLiteral("l’identifiant %1 est donné deux fois").arg(identifiant);
    vus.insert(identifiant);
    return {};
}

// A document without "fenetres" is accepted as an empty desktop; OuvreFenetre creates the list
// when it first adds a window.
QString VerifieBureau(const json& document) {
    if (!document.is_object())
        return QStringLiteral("le document n’est pas un objet");
    if (document.contains("prochainIdentifiant") && !document.at("prochainIdentifiant").is_number_unsigned())
        return QStringLiteral("« prochainIdentifiant » n’est pas un entier positif");
    if (!document.contains("fenetres"))
        return {};
    if (!document.at("fenetres").is_array())
        return QStringLiteral("« fenetres » n’est pas une liste");
    QSet<quint64> vus;
    for (const json& fenetre : document.at("fenetres")) {
        const QString raison = VerifieFenetre(fenetre, vus);
        if (!raison.isEmpty())
            return raison;
    }
    return {};
}

FichierJsonPartage Stockage() {
    return FichierJsonPartage(Bureau::Fichier(), QStringLiteral("Bureau"), VerifieBureau);
}

HWND Poignee(quint64 identifiant) {
    return reinterpret_cast<HWND>(static_cast<quintptr>(identifiant));
}

quint64 Identifiant(HWND fenetre) {
    return reinterpret_cast<quintptr>(fenetre);
}

QString Texte(const json& valeur) {
    return QString::fromStdString(valeur.get<std::string>());
}

// The lowest identifier above every one given so far, also for a hand-written file.
quint64 ProchainIdentifiant(const json& document) {
    // With prochainIdentifiant 5 and windows 3 and 9 the answer is 10; with no counter and no
    // windows it is 1. at("fenetres") needs the list, which OuvreFenetre creates before calling
    // this.
    quint64 prochain = document.value("prochainIdentifiant", quint64{1});
    for (const json& fenetre : document.at("fenetres"))
        prochain = std::max(prochain, fenetre.at("identifiant").get<quint64>() + 1);
    return prochain;
}

// Removes the windows that `aFermer` selects; answers how many.
template <typename Critere> int Ferme(json& document, Critere aFermer) {
    if (!document.contains("fenetres"))
        return 0;
    // Kept windows are moved into a new array that then replaces the list; the answer is the size
    // difference.
    json& fenetres = document["fenetres"];
    const size_t avant = fenetres.size();
    json restantes = json::array();
    for (json& fenetre : fenetres) {
        if (!aFermer(fenetre))
            restantes.push_back(std::move(fenetre));
    }
    fenetres = std::move(restantes);
    return static_cast<int>(avant - fenetres.size());
}

} // namespace

QString Bureau::Fichier() {
    const QString racine = Machine::Dossier();
    return racine.isEmpty() ? QString() : racine + QStringLiteral("/bureau.json");
}

HWND Bureau::OuvreFenetre(const QString& classe, const QString& cheminExecutable) {
    if (classe.isEmpty() || cheminExecutable.isEmpty()) {
        std::cerr << "Bureau : une fenêtre demande une classe et le chemin de son exécutable\n";
        return nullptr;
    }
    quint64 nouvelle = 0;
    const bool ouverte = Stockage().Modifie([&](json& document) {
        if (!document.contains("fenetres"))
            document["fenetres"] = json::array();
        nouvelle = ProchainIdentifiant(document);
        // Identifiers above 4294967295 cannot be handed out as 32-bit handles, so no window opens
        // once the counter passes it, even when lower identifiers were freed.
        if (nouvelle > kIdentifiantMax) {
            std::cerr << "Bureau : plus aucun identifiant de fenêtre n’est libre\n";
            return false;
        }
        json& fenetres = document["fenetres"];
        fenetres.insert(fenetres.begin(), json{{"identifiant", nouvelle},
                                               {"classe", classe.toStdString()},
                                               {"executable", cheminExecutable.toStdString()}});
        // The counter is stored so that the identifier of a closed window is not handed out again.
        document["prochainIdentifiant"] = nouvelle + 1;
        return true;
    });
    return ouverte ? Poignee(nouvelle) : nullptr;
}

bool Bureau::FermeFenetre(HWND fenetre) {
    if (!fenetre)
        return false;
    return Stockage().Modifie([&](json& document) {
        return Ferme(document, [&](const json& f) {
                   // Compares through the same cast that Poignee undoes, so a handle from
                   // OuvreFenetre finds its entry.
                   return f.at("identifiant").get<quint64>() == Identifiant(fenetre);
               }) > 0;
    });
}

int Bureau::FermeFenetresDe(const QString& cheminExecutable) {
    int fermees = 0;
    const bool enregistre = Stockage().Modifie([&](json& document) {
        fermees = Ferme(document, [&](const json& f) {
            // Executable paths compare case-insensitively, as Windows paths do.
            return Texte(f.at("executable")).compare(cheminExecutable, Qt::CaseInsensitive) == 0;
        });
        return fermees > 0;
    });
    // Answers 0 whenever Modifie answers false, even if windows matched.
    return enregistre ? fermees : 0;
}

std::vector<Bureau::Fenetre> Bureau::Fenetres() {
    std::vector<Fenetre> liste;
    // A null document or a missing list gives an empty vector.
    const std::shared_ptr<const json> document = Stockage().Lis();
    if (!document || !document->contains("fenetres"))
        return liste;
    for (const json& f : document->at("fenetres"))
        liste.push_back(
            {Poignee(f.at("identifiant").get<quint64>()), Texte(f.at("classe")), Texte(f.at("executable"))});
    return liste;
}

QString Bureau::VerifieFichier() {
    return Stockage().Verifie(false);
}

CopiesSecours::Bilan Bureau::Restaure() {
    return Stockage().Restaure();
}

bool Bureau::CopieSaine() {
    return Stockage().CopieSaine();
}

// Reads the whole file on each call and scans it in order; an unknown handle gives an empty path.
QString Bureau::CheminExecutable(HWND fenetre) {
    for (const Fenetre& f : Fenetres()) {
        if (f.poignee == fenetre)
            return f.cheminExecutable;
    }
    return {};
}
