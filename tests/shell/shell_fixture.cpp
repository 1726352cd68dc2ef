#include "shell_fixture.h"

#include <QApplication>

void ShellTest::SetUp()
{
    // Closing a main window in a test must not end the test program.
    QApplication::setQuitOnLastWindowClosed(false);
    SessionTest::SetUp();
}
