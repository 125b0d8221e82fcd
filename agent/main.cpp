// vireline-agent: loads the connector module and drives its integrations.
#include "Agent.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <iostream>
#include <memory>

// Qt's offscreen platform keeps its screen objects until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libqoffscreen.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace {

// QGuiApplication looks for "flatpak-info" in the runtime folder
// (QStandardPaths::RuntimeLocation) to choose its platform theme. Without
// XDG_RUNTIME_DIR, Qt makes /tmp/runtime-<user> and warns on every command. The
// agent keeps nothing at run time: while Qt starts, an empty private folder
// stands for it, then the variable goes, so that no process started later
// inherits a folder that no longer exists.
std::unique_ptr<QGuiApplication> DemarreQt(int& argc, char** argv) {
    std::unique_ptr<QTemporaryDir> dossierExecution;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        dossierExecution = std::make_unique<QTemporaryDir>();
        if (dossierExecution->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dossierExecution->path()));
    }
    // Images and icons need a GUI application; a command-line tool has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    if (dossierExecution)
        qunsetenv("XDG_RUNTIME_DIR");
    return application;
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto application = DemarreQt(argc, argv);
    return Agent(std::cin, std::cout, std::cerr).Execute(arguments);
}
