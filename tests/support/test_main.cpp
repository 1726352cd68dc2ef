#include "TestMain.h"

#include "gui/FontSubstitutes.h"
#include "gui/ProgramApplication.h"

// The main of the GUI tests: the programs' own application object (numbers
// in the C locale whatever the desktop's), with the programs' fonts.
int main(int argc, char **argv)
{
    // As the programs do, so sizes match what users see.
    return runTestsIn<ProgramApplication>(argc, argv, [] { installFontSubstitutes(); });
}
