/*
 * Turns gettext catalogues stored as Qt resources into Boost.Locale locales, places them in
 * callers' tables of EntreeCatalogue, and translates French texts through them. All shared state
 * sits in one process-wide object behind a recursive lock: the locales and entries it owns, and
 * the loaders that modules register. Before a lookup, DonneLocalePourApplicationCourante runs the
 * loaders not yet run, then picks the table entry for the imposed language or, without one, the
 * machine's. _Tr looks up the French text and answers it untranslated when nothing matches.
 */
#include "Traductions.h"

#include "ReglagesMachine.h"

#include <QFile>
#include <atomic>
#include <boost/locale/gnu_gettext.hpp>
#include <boost/locale/message.hpp>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Chargeur {
    std::function<void()> fonction;
    // Set once the loader has run, so a lookup runs it only the first time.
    bool appele = false;
};

struct EtatTraductions {
    // Recursive, so a loader may call back into these functions on the same thread while the
    // loaders are being run.
    std::recursive_mutex verrou;
    std::map<int, Chargeur> chargeurs;
    int prochainIdentifiant = 1;
    // The toolkit owns every entry it hands out, for the whole process.
    std::vector<std::unique_ptr<std::locale>> locales;
    std::vector<std::unique_ptr<EntreeCatalogue>> entrees;
};

// Never destroyed: modules may still hold entries while the process ends.
EtatTraductions& Etat() {
    static EtatTraductions* etat = new EtatTraductions;
    return *etat;
}

// An empty name marks a value that has no catalogue language.
const char* NomLocale(int locale) {
    switch (locale) {
    case DLocaleFrancais:
        return "fr";
    case DLocaleAnglaisCanada:
        return "en_CA";
    case DLocaleAnglais:
        return "en";
    default:
        return "";
    }
}

// The magic number of a GNU .mo file, in either byte order.
bool EstCatalogueGettext(const QByteArray& octets) {
    // 28 bytes is the .mo header: seven 32-bit words.
    return octets.size() >= 28 &&
           (octets.startsWith("\xde\x12\x04\x95") || octets.startsWith("\x95\x04\x12\xde"));
}

std::unique_ptr<std::locale> CreeLocale(const QByteArray& octets, DLocale locale) {
    namespace gg = boost::locale::gnu_gettext;
    gg::messages_info info;
    const std::string nom = NomLocale(locale);
    // "en_CA" gives language en and country CA; "fr" gives the language alone.
    info.language = nom.substr(0, 2);
    if (nom.size() > 3)
        info.country = nom.substr(3);
    info.encoding = "UTF-8";
    info.domains.push_back(gg::messages_info::domain("catalogue"));
    info.paths.push_back("/");
    const std::vector<char> donnees(octets.begin(), octets.end());
    // Whatever file name Boost.Locale asks for, the answer is the resource itself.
    info.callback = [donnees](const std::string&, const std::string&) { return donnees; };
    return std::make_unique<std::locale>(std::locale::classic(), gg::create_messages_facet<char>(info));
}

} // namespace

bool InitLocaleAvecQRC(EntreeCatalogue** table, const UniChaine& cheminRessource, DLocale locale,
                       bool remplacer) {
    if (table == nullptr || NomLocale(locale)[0] == '\0')
        return false;
    QFile ressource(cheminRessource.DonneQString());
    if (!ressource.open(QIODevice::ReadOnly)) {
        std::cerr << "Catalogue de traduction introuvable : " << cheminRessource << '\n';
        return false;
    }
    const QByteArray octets = ressource.readAll();
    if (!EstCatalogueGettext(octets)) {
        std::cerr << "Ressource qui n’est pas un catalogue gettext : " << cheminRessource << '\n';
        return false;
    }

    EtatTraductions& etat = Etat();
    std::lock_guard<std::recursive_mutex> verrou(etat.verrou);
    EntreeCatalogue** place = nullptr;
    // An entry already holding this language is found anywhere in the table; otherwise the first
    // empty slot is used. Without `remplacer`, an existing entry makes the call fail and nothing
    // is loaded.
    for (int i = 0; i < kNombreEntreesCatalogues; ++i) {
        if (table[i] != nullptr && table[i]->second == UniChaine(NomLocale(locale))) {
            if (!remplacer)
                return false;
            place = &table[i];
            break;
        }
        if (table[i] == nullptr && place == nullptr)
            place = &table[i];
    }
    if (place == nullptr)
        return false;

    std::unique_ptr<std::locale> loc;
    // Boost throws on a catalogue it cannot parse; the table is left unchanged then.
    try {
        loc = CreeLocale(octets, locale);
    } catch (const std::exception& e) {
        std::cerr << "Catalogue de traduction illisible : " << cheminRessource << " (" << e.what() << ")\n";
        return false;
    }
    etat.entrees.push_back(std::make_unique<EntreeCatalogue>(loc.get(), UniChaine(NomLocale(locale))));
    etat.locales.push_back(std::move(loc));
    *place = etat.entrees.back().get();
    return true;
}

int AjouterAuxDomainesDeTraduction(std::function<void()> chargeur) {
    EtatTraductions& etat = Etat();
    std::lock_guard<std::recursive_mutex> verrou(etat.verrou);
    const int identifiant = etat.prochainIdentifiant++;
    etat.chargeurs[identifiant] = Chargeur{std::move(chargeur), false};
    return identifiant;
}

void RetirerDesDomainesDeTraduction(int identifiant) {
    EtatTraductions& etat = Etat();
    std::lock_guard<std::recursive_mutex> verrou(etat.verrou);
    etat.chargeurs.erase(identifiant);
}

namespace Traductions {

namespace {

void AppelleChargeurs(bool tous) {
    EtatTraductions& etat = Etat();
    std::lock_guard<std::recursive_mutex> verrou(etat.verrou);
    for (auto& [identifiant, chargeur] : etat.chargeurs) {
        if (tous || !chargeur.appele) {
            chargeur.appele = true;
            if (chargeur.fonction)
                chargeur.fonction();
        }
    }
}

std::locale* Cherche(EntreeCatalogue** table, const char* nom) {
    for (int i = 0; i < kNombreEntreesCatalogues; ++i) {
        if (table[i] != nullptr && table[i]->second == UniChaine(nom))
            return table[i]->first;
    }
    return nullptr;
}

} // namespace

namespace {

std::atomic<int> langueImposee{DLocaleAucune};

} // namespace

int DonneLanguePourApplicationCourante() {
    const int imposee = langueImposee.load();
    // An imposed language wins over the machine's settings.
    return imposee != DLocaleAucune ? imposee : ReglagesMachine::Langue();
}

void ImposeLangue(int langue) {
    // A value with no catalogue language clears the override.
    langueImposee.store(NomLocale(langue)[0] != '\0' ? langue : DLocaleAucune);
}

int LangueDuSysteme() {
    // The first variable that is set decides. For example fr_CA.UTF-8 gives French, en_CA.UTF-8
    // Canadian English and de_DE English; C or POSIX gives none.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString valeur = qEnvironmentVariable(variable);
        if (valeur.isEmpty())
            continue;
        // language[_territory][.codeset][@modifier]
        const QString langue = valeur.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        if (langue == QLatin1String("C") || langue == QLatin1String("POSIX"))
            return DLocaleAucune;
        if (langue.startsWith(QLatin1String("fr")))
            return DLocaleFrancais;
        if (langue.startsWith(QLatin1String("en_CA")))
            return DLocaleAnglaisCanada;
        return DLocaleAnglais;
    }
    return DLocaleAucune;
}

std::locale* DonneLocalePourApplicationCourante(EntreeCatalogue** table, bool secoursAnglais) {
    if (table == nullptr)
        return nullptr;
    // Loaders registered since the last lookup run first, so their catalogues are in the table
    // before it is searched.
    AppelleChargeurs(false);
    std::locale* loc = Cherche(table, NomLocale(DonneLanguePourApplicationCourante()));
    if (loc == nullptr && secoursAnglais)
        loc = Cherche(table, NomLocale(DLocaleAnglais));
    return loc;
}

void Reconstruis() {
    // Every loader runs again, whether or not it has run before.
    AppelleChargeurs(true);
}

} // namespace Traductions

UniChaine _Tr(const std::locale* catalogue, const char* texteFrancais, const char* contexte) {
    if (texteFrancais == nullptr)
        return UniChaine();
    if (catalogue != nullptr && std::has_facet<boost::locale::message_format<char>>(*catalogue)) {
        const char* traduit =
            std::use_facet<boost::locale::message_format<char>>(*catalogue).get(0, contexte, texteFrancais);
        if (traduit != nullptr)
            return UniChaine(traduit);
    }
    return UniChaine(texteFrancais);
}
