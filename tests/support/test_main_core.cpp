#include "TestMain.h"

#include "runtime/NumberLocale.h"

#include <QCoreApplication>

// The main of the tests of the layers below the GUI, which link no GUI
// library: an event loop and the application's folders, with no window
// system to connect to and no fonts to load. Numbers are put back in the C
// locale right after the application object, as both programs do.
int main(int argc, char **argv)
{
    return runTestsIn<QCoreApplication>(argc, argv, [] { useLocaleFreeNumbers(); });
}
