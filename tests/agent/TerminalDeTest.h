#pragma once
// A pseudo-terminal whose far end a test gives a program as its standard input,
// so that the program sees a user at a terminal; the test types its answers.

#include <QString>

class TerminalDeTest {
public:
    TerminalDeTest();
    ~TerminalDeTest();
    TerminalDeTest(const TerminalDeTest&) = delete;
    TerminalDeTest& operator=(const TerminalDeTest&) = delete;

    // The terminal's device, to open as the program's input; empty when none could be made.
    const QString& Peripherique() const { return peripherique; }
    // Types a line, as the user does before Enter.
    bool Tape(const QString& ligne);

private:
    int maitre = -1;
    QString peripherique;
};
