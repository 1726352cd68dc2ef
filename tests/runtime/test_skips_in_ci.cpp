// A skipped test hides a check that did not run: where every outside reader
// the tests use is installed (CI sets TV_NO_SKIPS), a skip fails the test
// program, naming the test; elsewhere it stays a skip.
#include "ChildTestRun.h"

#include <gtest/gtest.h>

TEST(DISABLED_SkipInAChild, Skips)
{
    GTEST_SKIP() << "the reader is missing";
}

TEST(SkipsInCi, ASkipFailsTheProgramWhereSkipsAreNotAllowed)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TV_NO_SKIPS"), QStringLiteral("1"));
    const ChildTestRun run = runTestInChild(QStringLiteral("DISABLED_SkipInAChild.*"), env);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(
        QStringLiteral("SKIPPED, which this run does not allow: DISABLED_SkipInAChild.Skips")))
        << run.output.toStdString();
}

TEST(SkipsInCi, ASkipStaysASkipElsewhere)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TV_NO_SKIPS"));
    const ChildTestRun run = runTestInChild(QStringLiteral("DISABLED_SkipInAChild.*"), env);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  SKIPPED ] 1 test")))
        << run.output.toStdString();
}
