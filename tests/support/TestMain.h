#pragma once

#include "TempFolder.h"

#include "runtime/FolderNote.h"

#include <QtGlobal>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

// What both test mains do before their application object: every test
// binary runs headless, and never in the user's real data folder
// (XDG_DATA_HOME points at a temporary folder unless a test sets its own).
inline void prepareTestEnvironment(const TempFolder &home)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
}

// Each pass of the suite names its locale (LC_ALL=C, LC_ALL=it_IT.UTF-8). A
// locale the machine has is used as it is; one it lacks comes from the
// build's own locales (LOCPATH, which hides the machine's, so only then).
// One found nowhere would quietly run the pass in C, so the run stops.
inline bool localeOfTheRunIsThere()
{
    if (std::setlocale(LC_ALL, "") != nullptr)
        return true;
    if (!qEnvironmentVariableIsSet("LOCPATH")) {
        qputenv("LOCPATH", TV_LOCALE_DIR);
        if (std::setlocale(LC_ALL, "") != nullptr)
            return true;
    }
    std::fprintf(stderr,
        "The locale this run asks for (LC_ALL=%s, LANG=%s) is not there (LOCPATH=%s)\n",
        qgetenv("LC_ALL").constData(), qgetenv("LANG").constData(), qgetenv("LOCPATH").constData());
    return false;
}

// Where a skipped test would hide a check that did not run (CI sets
// TV_NO_SKIPS, since it installs every outside reader the tests use), a
// skip fails the run, naming each test that skipped.
inline int failOnSkips(int result)
{
    if (result != 0 || !qEnvironmentVariableIsSet("TV_NO_SKIPS"))
        return result;
    const ::testing::UnitTest &run = *::testing::UnitTest::GetInstance();
    if (run.skipped_test_count() == 0)
        return result;
    for (int s = 0; s < run.total_test_suite_count(); ++s) {
        const ::testing::TestSuite &suite = *run.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo &test = *suite.GetTestInfo(t);
            if (test.result()->Skipped())
                std::fprintf(stderr, "SKIPPED, which this run does not allow: %s.%s\n",
                    suite.name(), test.name());
        }
    }
    return 1;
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
    // A start's look that a test started in the background runs as this
    // program, started again.
    if (const std::optional<int> look = FolderNote::lookIfAsked(argc, argv))
        return *look;
    if (onlyListsTests(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    if (!localeOfTheRunIsThere())
        return 1;
    TempFolder home;
    prepareTestEnvironment(home);
    Application app(argc, argv);
    started();
    ::testing::InitGoogleTest(&argc, argv);
    return failOnSkips(RUN_ALL_TESTS());
}
