#pragma once
// Builds real zip archives for tests, with the same library the toolkit reads them with.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

using MembresZip = std::vector<std::pair<QString, QByteArray>>;

// Writes the archive at a host path; false when it cannot be written.
bool CreeZip(const QString& cheminHote, const MembresZip& membres);
// The bytes of such an archive.
QByteArray OctetsZip(const MembresZip& membres);
