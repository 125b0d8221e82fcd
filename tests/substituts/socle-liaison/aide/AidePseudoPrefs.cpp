// A second process for the tests of the pseudo-preferences. The machine comes from
// VIRELINE_MACHINE; keys are given percent-encoded so that any UTF-8 key passes
// through the command line whatever the locale.
//   AidePseudoPrefs lis <key>            prints 1, 0 or "absente"
//   AidePseudoPrefs ecris <key> <0|1>
//   AidePseudoPrefs serie <prefix> <n>   waits for a line on stdin, then writes
//                                        <prefix>0 .. <prefix>n-1, i-th value i % 2 == 0
#include "PseudoPrefsVireline.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

std::string Cle(const char* argument) {
    return QByteArray::fromPercentEncoding(argument).toStdString();
}

int Lis(const std::string& cle) {
    const bool siAbsente = PseudoPrefsVireline::DonneValeurPrefBooleen(cle, true);
    if (siAbsente != PseudoPrefsVireline::DonneValeurPrefBooleen(cle, false))
        std::cout << "absente";
    else
        std::cout << (siAbsente ? "1" : "0");
    return 0;
}

int Serie(const std::string& prefixe, int nombre) {
    std::string depart;
    std::getline(std::cin, depart);
    for (int i = 0; i < nombre; ++i) {
        if (!PseudoPrefsVireline::EcrisValeurPrefBooleen(prefixe + std::to_string(i), i % 2 == 0))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "lis") == 0)
        return Lis(Cle(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "ecris") == 0)
        return PseudoPrefsVireline::EcrisValeurPrefBooleen(Cle(argv[2]), std::strcmp(argv[3], "1") == 0) ? 0
                                                                                                         : 1;
    if (argc == 4 && std::strcmp(argv[1], "serie") == 0)
        return Serie(Cle(argv[2]), std::atoi(argv[3]));
    std::cerr << "usage : AidePseudoPrefs lis <clé> | ecris <clé> <0|1> | serie <préfixe> <nombre>\n";
    return 2;
}
