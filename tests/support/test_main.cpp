#include "TestMain.h"

#include "gui/FontSubstitutes.h"

#include <QApplication>

// The main of the GUI tests: a QApplication with the programs' fonts.
int main(int argc, char **argv)
{
    // As the programs do, so sizes match what users see.
    return runTestsIn<QApplication>(argc, argv, [] { installFontSubstitutes(); });
}
