#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include "tempeditor/UnicaWin.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace Pravello {

class MainMenu;

// The program's frame. It holds any number of editor windows, each with its
// own menu and toolbar; the menu bar and the toolbar of the frame show those
// of the active editor window, and the frame's own "Riapri" / "Esci" when no
// editor window is open. Closing the frame ends the program.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // "Pravello", three blanks and the maker's mark with its year.
    static QString caption();

    MainMenu *Menu() const { return m_menu; }
    QToolBar *ToolBar() const { return m_toolBar; }
    QMdiArea *area() const { return m_area; }

    // The editor windows open now, in the order they were opened.
    QList<UnicaWin *> editors() const;
    // The editor window whose menu the frame shows; null when none is open.
    UnicaWin *activeEditor() const { return m_shown; }

public slots:
    // Opens one more, empty, editor window and makes it the active one.
    UnicaWin *Riapri();
    // Closes the frame, which ends the program with every editor window.
    void EndWindow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onSubWindowActivated(QMdiSubWindow *window);
    void followActiveEditor();
    void showMenuOf(UnicaWin *editor);

    MainMenu *m_menu = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMdiArea *m_area = nullptr;
    QPointer<UnicaWin> m_shown;
    bool m_ending = false;
};

} // namespace Pravello
