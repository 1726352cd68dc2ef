#pragma once

#include "gui/DataWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>

class MainMenu;

// The main program's frame window: it lives for the whole run, owns every
// other window and dialog, and carries the main menu and its toolbar. Each
// menu command is the method of the item's event name.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    MainMenu *Menu() const { return m_menu; }

    // The balance window opened by the initialisation dialog or by a load;
    // null once that window has gone, but oPrincipaleStored() stays true.
    QPointer<QWidget> oPrincipale;
    bool oPrincipaleStored() const { return m_principaleStored; }

    // Opens a balance window owned by this window, modeless. While it is open
    // the menu is off and the toolbar hidden; when it closes they come back
    // (by user level). store keeps it in oPrincipale; onLastDay shows the
    // balance's last record whatever the user level. Returns the window.
    DataWindow *openBalanceWindow(bool store, bool onLastDay = false);

public slots:
    void Abilitazione();
    void PrimaWin();
    void Principale();
    void Carica();
    void Salva();
    void Cancella();
    void Esci();
    void WinRA();
    void WinFormule();
    void StampaParametri();
    void About();
    void Aggiungi();
    void Rimuovi();
    void Precipitazioni();

protected:
    // Creates the balance window (tests replace it); null, after saying why,
    // when the balance does not open.
    virtual DataWindow *createBalanceWindow();
    // Opens the load dialog modally (tests replace it); true when it loaded
    // an archive into the work files.
    [[nodiscard]] virtual bool runLoadDialog();
    // Opens the save dialog modally (tests replace it); true when it saved
    // the balance, both copies of the pair written.
    [[nodiscard]] virtual bool runSaveDialog();

    void closeEvent(QCloseEvent *event) override;

private:
    void placeOverMainWindow(QWidget *window) const;
    void forgetBalanceWindow(QObject *window);
    void showMenuAgain();
    // Asks whether to save the session's balance first and runs the save on
    // Yes. True when the work balance may go: the user did not want it saved
    // (No), it was saved, or, the save not done, the user answered Yes to
    // ifLost. False after Annulla (Enter, Esc, the box's close) or a No to
    // ifLost: the command is called off and the balance kept.
    [[nodiscard]] bool offerToSave(const QString &ifLost);
    // Closes the balance windows, offers to save the stored session's
    // balance and erases the work files. False, with every work file kept,
    // when the user called the end off or chose to keep a balance that was
    // not saved.
    [[nodiscard]] bool endOfProgram();

    MainMenu *m_menu = nullptr;
    bool m_principaleStored = false;
    bool m_ended = false;
    QSet<QObject *> m_openWindows;
};
