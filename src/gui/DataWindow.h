#pragma once

#include <QMainWindow>

// Base of the program's modeless windows (a child of the main window with
// its own menu and toolbar). Show(1) returns at once. The window deletes
// itself once closed; closed() tells its owner, after QueryClose() agreed.
class DataWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DataWindow(QWidget *owner);

    // ShowNormal (1) and the default show it modeless; ShowModal (3) makes it
    // application-modal but still returns at once.
    void Show(int state = 1);
    // Closes the window from one of its own handlers, without asking QueryClose.
    void EndWindow();

signals:
    void closed();

protected:
    virtual void PostInit() { }
    virtual bool QueryClose() { return true; }

    void closeEvent(QCloseEvent *event) override;

private:
    bool m_forced = false;
    bool m_closed = false;
};
