/*
 * Sub-keys live in a vector kept sorted by case-insensitive name, so lookup and insertion use
 * lower_bound, while values are found by a linear search in their insertion order. Each operation
 * that really changes a key increments a per-thread counter. A caller compares that counter before
 * and after a call to tell whether anything changed. Descends walks a path without creating
 * anything, and CreeChemin creates the missing levels in place.
 */
#include "CleRegistre.h"

#include <algorithm>

namespace {

bool MemeNom(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a sub-key of that name is, or would be inserted, in a sorted list.
template <typename Cles> auto PlaceDe(Cles& cles, const QString& nom) {
    // lower_bound needs the vector sorted in this same case-insensitive order, and inserting at
    // this place in CreeChemin is what keeps that order.
    return std::lower_bound(cles.begin(), cles.end(), nom, [](const CleRegistre& cle, const QString& n) {
        return cle.Nom().compare(n, Qt::CaseInsensitive) < 0;
    });
}

template <typename Cles>
bool EstA(const Cles& cles, typename Cles::const_iterator place, const QString& nom) {
    return place != cles.end() && MemeNom(place->Nom(), nom);
}

template <typename Valeurs> auto ValeurNommee(Valeurs& valeurs, const QString& nom) {
    return std::find_if(valeurs.begin(), valeurs.end(),
                        [&](const ValeurRegistre& valeur) { return MemeNom(valeur.nom, nom); });
}

// Because it is thread_local, changes made by another thread never show in this thread's count.
thread_local std::uint64_t changements = 0;

} // namespace

std::uint64_t CleRegistre::ChangementsDuFil() {
    return changements;
}

bool ValeurRegistre::operator==(const ValeurRegistre& autre) const {
    return nom == autre.nom && type == autre.type && octets == autre.octets;
}

template <typename Cle> Cle* CleRegistre::DescendsDepuis(Cle* cle, const QStringList& chemin) {
    for (const QString& composant : chemin) {
        const auto place = PlaceDe(cle->sousCles, composant);
        if (!EstA(cle->sousCles, place, composant))
            return nullptr;
        // The pointer targets an element of the parent's vector, so any later insert into or erase
        // from that vector invalidates it.
        cle = &*place;
    }
    return cle;
}

const CleRegistre* CleRegistre::Descends(const QStringList& chemin) const {
    return DescendsDepuis(this, chemin);
}

CleRegistre* CleRegistre::Descends(const QStringList& chemin) {
    return DescendsDepuis(this, chemin);
}

CleRegistre& CleRegistre::CreeChemin(const QStringList& chemin, bool* creee) {
    CleRegistre* cle = this;
    bool nouvelle = false;
    for (const QString& composant : chemin) {
        auto place = PlaceDe(cle->sousCles, composant);
        // This is reassigned at each level, so `creee` reports only the final component: an
        // existing "A" with a new "B" gives true.
        nouvelle = !EstA(cle->sousCles, place, composant);
        if (nouvelle) {
            // The insert may reallocate the vector, which is why `cle` is taken from the returned
            // iterator and not from the old one.
            place = cle->sousCles.insert(place, CleRegistre(composant));
            ++changements;
        }
        cle = &*place;
    }
    if (creee != nullptr)
        *creee = nouvelle;
    return *cle;
}

bool CleRegistre::EnleveSousCle(const QString& nom) {
    const auto place = PlaceDe(sousCles, nom);
    if (!EstA(sousCles, place, nom))
        return false;
    sousCles.erase(place);
    ++changements;
    return true;
}

void CleRegistre::Vide() {
    // One change is counted only when there was something to clear, so emptying an empty key
    // leaves the counter alone.
    if (!valeurs.empty() || !sousCles.empty())
        ++changements;
    valeurs.clear();
    sousCles.clear();
}

const ValeurRegistre* CleRegistre::Valeur(const QString& nom) const {
    const auto place = ValeurNommee(valeurs, nom);
    return place == valeurs.end() ? nullptr : &*place;
}

void CleRegistre::MetsValeur(const QString& nom, DWORD type, const QByteArray& octets) {
    const auto place = ValeurNommee(valeurs, nom);
    if (place == valeurs.end()) {
        valeurs.push_back(ValeurRegistre{nom, type, octets});
        ++changements;
        return;
    }
    // The same type and bytes count as no change: the counter stays as it is and the name keeps
    // its first case.
    if (place->type == type && place->octets == octets)
        return;
    ++changements;
    place->type = type;
    place->octets = octets;
}

bool CleRegistre::EnleveValeur(const QString& nom) {
    const auto place = ValeurNommee(valeurs, nom);
    if (place == valeurs.end())
        return false;
    valeurs.erase(place);
    ++changements;
    return true;
}

bool CleRegistre::operator==(const CleRegistre& autre) const {
    return nom_ == autre.nom_ && valeurs == autre.valeurs && sousCles == autre.sousCles;
}
