#pragma once
// The last sound copy of each of the machine's stores (the hives, the agent's
// JSON stores and settings), kept under <machine>/copies/ at the same path as the
// store in the machine folder, and written right after the store by the same
// replace. A store damaged by something outside the agent (a power cut on a disk
// without a journal, another program) is brought back from it by Restaure.

#include <QByteArray>
#include <QString>
#include <functional>

namespace CopiesSecours {

// Host path of the copy of a file of the machine folder; empty when the file is
// not in the machine folder.
QString Chemin(const QString& fichier);

// Replaces the store (FichiersHote::Remplace), then its copy. False, with the
// cause, when either fails: the store may then be new while its copy is not.
bool Remplace(const QString& fichier, const QByteArray& octets, QString& erreur);

// Why bytes read from the store are no sound content of it; empty when they are.
using Controle = std::function<QString(const QByteArray& octets)>;

// What is wrong with the store as it is now: empty when it is sound, and when it
// is absent (a machine that never had one).
QString Examine(const QString& fichier, qint64 limite, const Controle& controle);

struct Bilan {
    enum Issue { Sain, Restaure, Irreparable };
    Issue issue = Sain;
    // Restaure, Irreparable: what was wrong with the store.
    QString defaut;
    // Irreparable: why its copy cannot help.
    QString raison;
};

// Puts the copy back when the store cannot be read or its content is not sound
// and the copy is. An absent store is sound: it is a machine that never had one.
Bilan Restaure(const QString& fichier, qint64 limite, const Controle& controle);

// Whether the copy of the store can be read and is sound.
bool CopieSaine(const QString& fichier, qint64 limite, const Controle& controle);

} // namespace CopiesSecours
