#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// What a child run of this test program did.
struct ChildTestRun
{
    bool finished = false;
    int exitCode = -1;
    QString output;

    // The child ran exactly one test, and it passed.
    bool passedOne() const
    {
        return finished && exitCode == 0 && output.contains(QLatin1String("[  PASSED  ] 1 test."));
    }
};

// Runs the tests of this program that filter names in a child process with
// the environment given. A test meant only for such a child is disabled, so
// that the program's own run passes it over.
inline ChildTestRun runTestInChild(const QString &filter, const QProcessEnvironment &env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=") + filter });
    ChildTestRun run;
    run.finished = child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit;
    run.exitCode = child.exitCode();
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}

// The same under the locale given (LC_ALL, LANG and LANGUAGE), so that the
// whole child starts in it: its application object too.
inline ChildTestRun runTestInLocale(const QString &locale, const QString &filter)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "LC_ALL", "LANG" })
        env.insert(QString::fromLatin1(name), locale);
    env.insert(QStringLiteral("LANGUAGE"), locale.left(2));
    return runTestInChild(filter, env);
}
