#pragma once
// A test against Wine: a fresh machine folder, skipped with its reason when
// Wine or the Windows programs are missing, failed instead when CI is set.

#include "MachineDeTest.h"

class TestWine : public MachineDeTest {
protected:
    void SetUp() override;
};
