#include "tempeditor/MainWindow.h"

#include "gui/FixedToolBar.h"
#include "gui/MenuBarKey.h"
#include "tempeditor/MainMenu.h"
#include "tempeditor/UnicaMenu.h"
#include "tempeditor/UnicaWin.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

namespace Pravello {

namespace {
    // The same mark as Tervanola's About box shows, so both programs of the
    // product name their maker alike.
    constexpr const char *kMakerMark = "Vesk Agronomia Digitale 2026";
} // namespace

QString MainWindow::caption()
{
    return QStringLiteral("Pravello   ") + QString::fromUtf8(kMakerMark);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(caption());
    setAccessibleName(caption());
    move(34, 245);
    resize(388, 469);

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MdiArea"));
    // Each editor window is a tab of its own, filling the frame: the tab
    // names its table, its close button closes that window alone.
    m_area->setViewMode(QMdiArea::TabbedView);
    m_area->setTabsClosable(true);
    m_area->setTabsMovable(true);
    setCentralWidget(m_area);
    connect(m_area, &QMdiArea::subWindowActivated, this, &MainWindow::onSubWindowActivated);

    m_menu = new MainMenu(this);
    connect(m_menu->item(MainMenu::Riapri), &QAction::triggered, this, [this] { Riapri(); });
    connect(m_menu->item(MainMenu::Esci), &QAction::triggered, this, &MainWindow::EndWindow);

    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    m_toolBar = addFixedToolBar(this, QStringLiteral("ToolBar"));
    // The captions mark no letter for Alt: F10 is the keyboard's way in.
    addMenuBarKey(this);
    showMenuOf(nullptr);
}

MainWindow::~MainWindow()
{
    // The editor windows go with the area; their menus must not be shown
    // while they are being deleted.
    m_ending = true;
    disconnect(m_area, nullptr, this, nullptr);
    // The windows go only after this frame has stopped being one: none may
    // call back into it then.
    for (QMdiSubWindow *sub : findChildren<QMdiSubWindow *>())
        disconnect(sub, nullptr, this, nullptr);
}

QList<UnicaWin *> MainWindow::editors() const
{
    QList<UnicaWin *> out;
    for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *editor = qobject_cast<UnicaWin *>(sub->widget()))
            out << editor;
    }
    return out;
}

UnicaWin *MainWindow::Riapri()
{
    auto *editor = new UnicaWin(this);
    QMdiSubWindow *sub = m_area->addSubWindow(editor);
    sub->setObjectName(QStringLiteral("UnicaWinFrame"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A new editor fills the frame, in front of the others.
    // No picture of the toolkit's own in the window's tab.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    sub->setWindowIcon(QIcon(blank));
    // The frame is never narrower than an editor window needs to show every
    // column of its grid and its warning.
    const QTabBar *tabs = m_area->findChild<QTabBar *>();
    const int tabHeight = tabs ? tabs->sizeHint().height() : 0;
    m_area->setMinimumSize(
        m_area->minimumSize().expandedTo(editor->minimumSizeHint() + QSize(4, tabHeight + 4)));
    // When the editor's window has gone, the frame shows another editor's
    // menu, or its own when it was the last; once the area has let it go.
    connect(sub, &QObject::destroyed, this, [this] {
        if (!m_ending)
            QTimer::singleShot(0, this, &MainWindow::followActiveEditor);
    });
    editor->Show();
    m_area->setActiveSubWindow(sub);
    showMenuOf(editor);
    return editor;
}

void MainWindow::EndWindow()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Closing the frame ends the program, even while a help text is open.
    m_ending = true;
    m_area->closeAllSubWindows();
    QTimer::singleShot(0, qApp, &QApplication::quit);
}

void MainWindow::onSubWindowActivated(QMdiSubWindow *window)
{
    if (m_ending)
        return;
    // Activation is also lost when the whole program loses the focus: the
    // frame goes on showing the last editor's menu while that one is open.
    if (!window)
        return;
    if (auto *editor = qobject_cast<UnicaWin *>(window->widget()))
        showMenuOf(editor);
}

void MainWindow::followActiveEditor()
{
    if (m_ending)
        return;
    const QList<UnicaWin *> open = editors();
    if (m_shown && open.contains(m_shown.data()))
        return;
    QMdiSubWindow *current = m_area->currentSubWindow();
    UnicaWin *editor = current ? qobject_cast<UnicaWin *>(current->widget()) : nullptr;
    if (!editor && !open.isEmpty())
        editor = open.last();
    showMenuOf(editor);
}

void MainWindow::showMenuOf(UnicaWin *editor)
{
    if (editor && editor == m_shown)
        return;
    m_shown = editor;
    QMenuBar *bar = menuBar();
    bar->clear();
    m_toolBar->clear();
    if (editor) {
        bar->addActions(editor->Menu()->menuBarEntries());
        m_toolBar->addActions(editor->Menu()->toolBarItems());
        m_toolBar->show();
    } else {
        bar->addActions(m_menu->items());
        // The frame's own menu has no toolbar.
        m_toolBar->hide();
    }
}

} // namespace Pravello
