/*
 * Sets up the machine first, then skips a test lacking Wine or its programs, or fails it under CI.
 */
#include "TestWine.h"

#include "ProgrammesWine.h"

void TestWine::SetUp() {
    MachineDeTest::SetUp();
    const QString manque = ProgrammesWine::Manque();
    if (manque.isEmpty())
        return;
    if (qEnvironmentVariableIsSet("CI"))
        FAIL() << manque.toStdString();
    GTEST_SKIP() << manque.toStdString();
}
