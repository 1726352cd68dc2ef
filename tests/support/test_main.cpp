#include "TestMain.h"

#include "gui/FontSubstitutes.h"

#include <QApplication>

// The main of the GUI tests: a QApplication with the programs' fonts.
int main(int argc, char **argv)
{
    if (onlyListsTests(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    QTemporaryDir home;
    prepareTestEnvironment(home);
    QApplication app(argc, argv);
    installFontSubstitutes(); // as the programs do, so sizes match what users see
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
