#include "shell/App.h"

#include "data/SessionState.h"
#include "gui/FontSubstitutes.h"
#include "gui/TableErrorReporting.h"
#include "runtime/DBServer.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"
#include "shell/DataFolder.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

void App::applyRuntimeSettings()
{
    // Numbers and dates as text follow the program's own conventions ("."
    // as decimal mark, dd/mm/yyyy), never the user's locale.
    QLocale::setDefault(QLocale::c());
    RuntimeSettings::setExclusive(false);
    RuntimeSettings::setEpoch(1960);
    RuntimeSettings::setDeleted(true);
    RuntimeSettings::setDefault(SessionState::dataDirectory());
}

void App::resetSession()
{
    session().reset();
    session().lInizializzato = false;
    session().cPasswordAmministratore = QStringLiteral("lucciola");
    session().cAbilitazione = QStringLiteral("Operatore");
    session().cBilancioSalvato = QStringLiteral("Predefinito");
}

void App::prepareDataFolder(const QString &shareFolder)
{
    DataFolder::prepare(SessionState::dataDirectory(), shareFolder + QStringLiteral("/tables"));
    // The import's help text invites the user to try its example, and its
    // file dialog opens in the data folder: the example must be there.
    DataFolder::prepare(SessionState::dataDirectory(), shareFolder + QStringLiteral("/examples"));
}

bool App::repairProvinceTable()
{
    const QString dir = SessionState::dataDirectory();
    if (!FileSpec(dir + QStringLiteral("Province.IRR")).find())
        return false;
    DBServer province(dir + QStringLiteral("Province.IRR"), false);
    if (!province.isOpen())
        return false;
    const bool packed = province.pack();
    const bool indexed = province.createIndex(
        resolveFilePath(dir + QStringLiteral("Province.ntx")), QStringLiteral("_Field->Nome"));
    province.close();
    return packed && indexed;
}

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

    applyRuntimeSettings();
    resetSession();
    installTableErrorReporting();
    prepareDataFolder(DataFolder::shareFolder(QApplication::applicationDirPath()));
    repairProvinceTable();

    std::unique_ptr<MainWindow> window = createMainWindow();
    window->show();

    // For the start-up check of the built program only: report the window
    // that came up and leave through the ordinary end of the program.
    if (qEnvironmentVariableIsSet("TERVANOLA_EXIT_WHEN_SHOWN")) {
        QTimer::singleShot(0, window.get(), [w = window.get()] {
            QTextStream(stdout) << (w->isVisible() ? w->objectName() : QStringLiteral("hidden"))
                                << '\n';
            w->close();
        });
    }
    return QApplication::exec();
}
