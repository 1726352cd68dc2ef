#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

#include <cstring>
#include <gtest/gtest.h>

// What both test mains do before their application object: every test
// binary runs headless, and never in the user's real data folder
// (XDG_DATA_HOME points at a temporary folder unless a test sets its own).
inline void prepareTestEnvironment(const QTemporaryDir &home)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
}

// A run that only lists the tests (ctest asks every binary for its list)
// needs no application object, whose start costs more than the listing.
inline bool onlyListsTests(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

// The whole of a test main: every test inside an application object of the
// given kind, made once the environment is set; `started` runs once it exists.
template <typename Application, typename Started>
int runTestsIn(int &argc, char **argv, Started started)
{
    if (onlyListsTests(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    QTemporaryDir home;
    prepareTestEnvironment(home);
    Application app(argc, argv);
    started();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
