#pragma once
// One registry key held in memory: its values and its sub-keys. Names are
// case-insensitive and keep the case they were created with. Sub-keys are kept
// sorted case-insensitively, as regedit lists and exports them; values keep the
// order in which they were first set.

#include "TypesWin32.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct ValeurRegistre {
    QString nom; // empty for the key's default value
    DWORD type = 0;
    QByteArray octets;

    bool operator==(const ValeurRegistre& autre) const;
};

class CleRegistre {
public:
    // Levels of keys below a hive's root, as on Windows.
    static constexpr int kProfondeurMaximale = 512;

    explicit CleRegistre(const QString& nom = QString()) : nom_(nom) {}

    const QString& Nom() const { return nom_; }
    const std::vector<CleRegistre>& SousCles() const { return sousCles; }
    const std::vector<ValeurRegistre>& Valeurs() const { return valeurs; }

    // The key at `chemin` below this one (empty path: this key); null when absent.
    const CleRegistre* Descends(const QStringList& chemin) const;
    CleRegistre* Descends(const QStringList& chemin);
    // The key at `chemin`, created with every missing level; `creee` tells
    // whether the last level is new.
    CleRegistre& CreeChemin(const QStringList& chemin, bool* creee = nullptr);
    // Removes a direct sub-key with everything below it.
    bool EnleveSousCle(const QString& nom);
    // Removes every value and every sub-key.
    void Vide();

    const ValeurRegistre* Valeur(const QString& nom) const;
    // A value that exists keeps the case of its name.
    void MetsValeur(const QString& nom, DWORD type, const QByteArray& octets);
    bool EnleveValeur(const QString& nom);

    // How many changes this thread has made to any key: a caller tells from it
    // whether a modification changed anything, without comparing trees.
    static std::uint64_t ChangementsDuFil();

    // Same names (case included), values and sub-keys, recursively.
    bool operator==(const CleRegistre& autre) const;

private:
    template <typename Cle> static Cle* DescendsDepuis(Cle* cle, const QStringList& chemin);

    QString nom_;
    std::vector<ValeurRegistre> valeurs;
    std::vector<CleRegistre> sousCles;
};
