#pragma once
// A machine folder as the sweep reads it, without the stand-ins: its hives in
// regedit's format, its Windows paths, the profiles of each client and the
// connector copies in them.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace FichiersMachine {

// A hive's keys and each key's values as text; key and value names in lower
// case, since the registry ignores their case. "@" is the default value.
using Cles = QMap<QString, QMap<QString, QString>>;

// Reads a hive: empty when the file is a whole hive, else what is wrong with it.
QString LisRuche(const QString& fichier, Cles& cles);
// The default value of a key; nothing when the key or its value is absent.
std::optional<QString> Defaut(const Cles& cles, const QString& cle);
bool ContientCle(const Cles& cles, const QString& cle);
// A hive's file from its text: BOM, UTF-16LE.
QByteArray OctetsRuche(const QString& texte);
QString TexteRuche(const QByteArray& octets);

// The host path of a Windows path of the machine ("C:\..."), each name found
// whatever its case, as on NTFS; empty when something on the way is missing.
QString CheminHote(const QString& machine, const QString& cheminWindows);

// The profile folders of a client ("Thunderbird", "PostboxApp") of every user.
QStringList Profils(const QString& machine, const QString& client);
// The entries of a profile's extensions folder that hold a Brevalto connector
// (a package or an unpacked folder, whatever its name's form).
QStringList CopiesConnecteur(const QString& profil);

bool LisOctets(const QString& fichier, QByteArray& octets);
bool EcrisOctets(const QString& fichier, const QByteArray& octets);
// A whole folder, recursively; empty when done, else why not.
QString CopieDossier(const QString& source, const QString& cible);
// Every file under `dossier` whose name ends with `suffixe`.
QStringList FichiersSous(const QString& dossier, const QString& suffixe);

} // namespace FichiersMachine
