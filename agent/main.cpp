// vireline-agent: loads the connector module and drives its integrations.
#include "Agent.h"

#include <QGuiApplication>
#include <iostream>

// Qt's offscreen platform keeps its screen objects until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libqoffscreen.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Images and icons need a GUI application; a command-line tool has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return Agent(std::cin, std::cout, std::cerr).Execute(arguments);
}
