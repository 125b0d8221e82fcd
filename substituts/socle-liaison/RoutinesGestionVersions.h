#pragma once
// Version texts and their order.
//
// A version is a list of numbers joined by a separator ("91.13.1"), compared number
// by number from the left; a missing number reads as 0, so "91" equals "91.0" and
// "91.13.1" is more recent than "91.2". Numbers may be of any length ("0010" is 10).
// The text is trimmed first. A component counts for the digits it begins with, so
// the suffix of "102.3.0esr" or "91.0b1" is ignored. A text that is empty, or that
// has a component which does not begin with a digit ("", "abc", "91..2", "v91",
// "91."), is no version: it is neither more recent than, nor equal to, anything,
// and an installed version that is no version is never up to date.

#include "UniChaine.h"

namespace RoutinesGestionVersions {

// "68.0" for 68 and 0.
UniChaine DonneVersionCh(unsigned majeur, unsigned mineur);

// b is more recent than a (separator ".").
bool EstVersionPlusRecent(const UniChaine& a, const UniChaine& b);
// b equals a or is more recent (separator ".").
bool EstVersionPlusRecentOuEgale(const UniChaine& a, const UniChaine& b);

// The installed connector is up to date: its version equals the connector's
// version or is more recent.
bool DonneSiVersionConnecteurEstAJour(const UniChaine& versionConnecteur, const UniChaine& versionInstallee,
                                      UniCaractere separateur);

} // namespace RoutinesGestionVersions
