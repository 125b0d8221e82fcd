#pragma once
// Members of zip archives (".xpi" packages) and JSON texts.

#include "UniChemin.h"

#include <optional>
#include <vector>

namespace RoutinesGeneralesQt {

// Formats of DonneContenuFichier.
enum FormatContenu { FormatBrut = 0, FormatTexte = 1 };

// The text of one member of a zip archive, decoded in `codage` (a UTF-8 byte-order
// mark is dropped). FormatTexte also turns CR LF line ends into LF. False when the
// archive or the member is missing, unreadable, corrupt, or larger than 1 MiB
// (a package's texts are a few kilobytes).
bool DonneContenuFichier(const UniChemin& archive, const UniChaine& membre, UniChaine::Codage codage,
                         int format, UniChaine& texte);

// The texts of several members, the archive opened once; no text in the place
// of a member that DonneContenuFichier would refuse.
std::vector<std::optional<UniChaine>> DonneContenusFichiers(const UniChemin& archive,
                                                            const std::vector<UniChaine>& membres,
                                                            UniChaine::Codage codage, int format);

// A JSON text made ready for a strict parser: a leading byte-order mark goes, so
// do the lines whose first non-blank characters are "//" (Mozilla accepts such
// comment lines in manifest.json), and the NUL characters at the end.
UniChaine FiltreContenuFichierJson(const UniChaine& texte);

} // namespace RoutinesGeneralesQt
