#pragma once

#include "gui/DataWindow.h"

#include <QPointer>
#include <memory>

class DBServer;
class QLabel;

namespace Pravello {

class SubTem;
class UnicaMenu;

// One editor window: at most one temperature table at a time, held
// exclusively (no other window or program can open it meanwhile) and shown in
// the grid SubTem, where dates and temperatures are changed in place, straight
// into the file. Its menu and toolbar open a table, import a CSV file into it,
// go to its first or last record, end the program and show the help.
// Closing the window closes its table.
class UnicaWin : public DataWindow
{
    Q_OBJECT

public:
    // owner: the frame, which "Esci" closes to end the program.
    explicit UnicaWin(QWidget *owner);
    ~UnicaWin() override;

    UnicaMenu *Menu() const { return m_menu; }
    SubTem *grid() const { return m_subTem; }
    // The open table; null while the window has none.
    DBServer *server() const { return m_tabella.get(); }
    bool tabellaAperta() const { return m_tabella != nullptr; }

    // The warning shown once a table is open: changes take effect at once,
    // and Tervanola must not be running meanwhile.
    static QString avviso();
    // Shown in place of the warning when the file cannot be written.
    static QString avvisoSolaLettura();
    // The refusal of a table whose header's count disagrees with its size
    // (danno: the driver's sentence, which names the table).
    static QString tabellaDanneggiata(const QString &danno);
    // What the path line says to a screen reader: what it is and the path
    // shown (empty: none).
    static QString nomeAccessibile(const QString &path);
    // The window's title while it has no table.
    static QString titoloSenzaTabella();

public slots:
    void Apri();
    void Importa();
    void Primo();
    void Ultimo();
    void Esci();
    void Aiuto();

protected:
    void PostInit() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Opens path exclusively and shows it; a message and no table on failure.
    bool apriTabella(const QString &path);
    void chiudiTabella();

    QPointer<QWidget> m_owner;
    UnicaMenu *m_menu = nullptr;
    QLabel *m_ftNomeFile = nullptr;
    QLabel *m_ftMsg = nullptr;
    SubTem *m_subTem = nullptr;
    std::unique_ptr<DBServer> m_tabella;
};

} // namespace Pravello
