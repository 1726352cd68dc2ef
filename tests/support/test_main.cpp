#include "gui/FontSubstitutes.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test binary runs headless, and never in the user's real data folder:
// XDG_DATA_HOME points at a temporary folder unless a test sets its own.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    installFontSubstitutes(); // as the programs do, so sizes match what users see
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
