#include "shell/App.h"

#include "gui/ExitWhenShown.h"
#include "gui/FontSubstitutes.h"
#include "gui/MessageBoxes.h"
#include "gui/TableErrorReporting.h"
#include "runtime/NumberLocale.h"
#include "session/DataFolder.h"
#include "session/ProgramSetup.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

std::unique_ptr<MainWindow> App::createMainWindow()
{
    auto window = std::make_unique<MainWindow>();
    applyStartMenuState(*window);
    return window;
}

void App::applyStartMenuState(MainWindow &window)
{
    window.Menu()->DisableMenu();
    window.Menu()->EnableItem(MainMenu::Carica);
    window.Menu()->EnableItem(MainMenu::Ricomincia);
    window.Menu()->EnableItem(MainMenu::Info);
}

std::unique_ptr<MainWindow> App::startUp(const QString &shareFolder)
{
    return startUp(QStringList { shareFolder });
}

std::unique_ptr<MainWindow> App::startUp(const QStringList &shareFolders)
{
    ProgramSetup::applyRuntimeSettings();
    ProgramSetup::resetSession();
    installTableErrorReporting();
    const QString shareFolder = DataFolder::firstWithTables(shareFolders);
    const QString copyReport = ProgramSetup::prepareDataFolder(shareFolder);
    const QString journalReport = ProgramSetup::settleJournals();
    // After the journals: a staging table's journal is settled, not left alone.
    for (const QString &name : ProgramSetup::removeLeftovers())
        qInfo().noquote() << "removed what an earlier run left:" << name;
    QString repairReport;
    const bool provincesReady = ProgramSetup::repairProvinceTable(
        &repairReport, shareFolder.isEmpty() ? QString() : shareFolder + QStringLiteral("/tables"));

    std::unique_ptr<MainWindow> window = createMainWindow();
    window->show();
    // Beyond the data folder a share may not answer: looked at where
    // nothing waits for it.
    ProgramSetup::startRemovingLeftoversElsewhere();
    // Said once, over the main window: the start goes on either way, and a
    // damaged or missing table is refused again where it is used.
    if (!copyReport.isEmpty())
        ErrorBox(window.get(), copyReport);
    if (!journalReport.isEmpty())
        WarningBox(window.get(), journalReport, QStringLiteral("Attenzione!!"));
    if (shareFolder.isEmpty()) {
        QStringList searched;
        for (const QString &folder : shareFolders)
            searched << QDir::toNativeSeparators(folder + QStringLiteral("/tables"));
        QString text = QStringLiteral("Le tabelle fornite con il programma non sono state trovate: "
                                      "cercate in %1.")
                           .arg(searched.join(QStringLiteral(", ")));
        if (!repairReport.isEmpty())
            text += QStringLiteral("\n\n") + repairReport;
        ErrorBox(window.get(), text);
    } else if (!repairReport.isEmpty()) {
        if (provincesReady)
            WarningBox(window.get(), repairReport, QStringLiteral("Attenzione!!"));
        else
            ErrorBox(window.get(), repairReport);
    }
    return window;
}

int App::Start()
{
    QApplication::setApplicationName(QStringLiteral("Tervanola"));
    // Before any window is built, so every caption is measured in a font of
    // the widths the windows were laid out for.
    installFontSubstitutes();
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    std::unique_ptr<MainWindow> window
        = startUp(DataFolder::shareFolders(QApplication::applicationDirPath()));

    // For the start-up checks of the built program only: report the window
    // that came up and a number as this process's C library writes it (as
    // every C library the program loads writes it).
    exitWhenShown(window.get(), "TERVANOLA_EXIT_WHEN_SHOWN", [w = window.get()] {
        QTextStream(stdout) << (w->isVisible() ? w->objectName() : QStringLiteral("hidden")) << '\n'
                            << numberAsTheCLibraryWritesIt() << '\n';
    });
    return QApplication::exec();
}
