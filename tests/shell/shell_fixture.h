#pragma once

#include "session/SessionTest.h"

// A session fixture for tests that open the shell's windows.
class ShellTest : public SessionTest
{
protected:
    void SetUp() override;
};
