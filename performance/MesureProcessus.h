#pragma once
// One program run to its end, measured by the kernel: the processor time it and
// the children it waited for used, and its peak resident memory. Processor time,
// not elapsed time, so that other work on the machine does not blur the ratios.

#include <QString>
#include <QStringList>

class MesureProcessus {
public:
    struct Mesure {
        double secondes = 0; // user + system time
        long memoireKio = 0; // peak resident set
        int code = -1;
    };

    // Runs `programme` with `arguments` on the machine folder `machine`, its
    // input and outputs on /dev/null. Throws std::runtime_error when it cannot start.
    static Mesure Lance(const QString& programme, const QStringList& arguments, const QString& machine);
};
