#pragma once
// The least a command can do on a machine: read both hives and parse them once,
// read the client's executable, parse every profile's "extensions.json" and
// "xulstore.json" once, open each connector package once and parse its
// manifest, with the libraries the module uses.

#include <QString>

class Plancher {
public:
    // Does that work on the machine folder; 0 when every file was read and parsed.
    static int Execute(const QString& machine);

    // Processor seconds of one read and parse of a hive file.
    static double AnalyseRuche(const QString& fichier, const QString& nomRacine);

private:
    static bool LisRuches(const QString& machine);
    static bool LisProfils(const QString& machine);
    static bool LisPaquetsEtExecutables(const QString& machine);
};
