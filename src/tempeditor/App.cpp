#include "tempeditor/App.h"

#include "gui/ExitWhenShown.h"
#include "gui/FontSubstitutes.h"
#include "gui/TableErrorReporting.h"
#include "runtime/FolderNote.h"
#include "runtime/NumberLocale.h"
#include "runtime/RuntimeSettings.h"
#include "runtime/Temporaries.h"
#include "tempeditor/MainWindow.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTextStream>
#include <QTranslator>

namespace Pravello {

QString App::dataDirectory()
{
    // Looked up each time so that a changed XDG_DATA_HOME (tests) is followed.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Vesk/irrigazione/");
}

void App::applyRuntimeSettings()
{
    RuntimeSettings::setExclusive(false);
    RuntimeSettings::setDeleted(true);
    // Tervanola reads the tables by day number, never by date, so the century
    // of a two-digit year only has to be the same rule everywhere: its own.
    RuntimeSettings::setEpoch(1960);
    const QString folder = dataDirectory();
    QDir().mkpath(folder);
    RuntimeSettings::setDefault(folder);
    // The folder the start cleans; a temporary anywhere else (beside a table
    // opened from another folder) is noted first.
    FolderNote::set(folder);
}

QStringList App::removeLeftovers()
{
    // A table saved whole (its index, a table rewritten) goes through a
    // temporary beside it, in this folder or wherever the table lies; the
    // other folders are looked at in the background (startUp).
    return Temporaries::removeStale(dataDirectory());
}

std::unique_ptr<MainWindow> App::startUp()
{
    applyRuntimeSettings();
    for (const QString &name : removeLeftovers())
        qInfo().noquote() << "removed what an earlier run left:" << name;
    // The driver's reports go to the log: the window whose action met a
    // failure says it to the user, once, in its own sentence.
    installTableErrorReporting();

    auto frame = std::make_unique<MainWindow>();
    frame->show();
    frame->Riapri();
    // Beyond the data folder a share may not answer: looked at where
    // nothing waits for it.
    FolderNote::lookOutsideInBackground();
    return frame;
}

int App::Start()
{
    QApplication::setApplicationName(QStringLiteral("Pravello"));
    installFontSubstitutes();
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    const std::unique_ptr<MainWindow> frame = startUp();

    // For the start-up checks of the built program only: report the window
    // that came up with its editors, and a number as this process's C
    // library writes it.
    exitWhenShown(frame.get(), "PRAVELLO_EXIT_WHEN_SHOWN", [w = frame.get()] {
        QTextStream(stdout) << (w->isVisible() ? w->objectName() : QStringLiteral("hidden")) << ' '
                            << w->editors().size() << '\n'
                            << numberAsTheCLibraryWritesIt() << '\n';
    });
    return QApplication::exec();
}

} // namespace Pravello
