#pragma once

#include "gui/DataDialog.h"
#include "gui/TableGridModel.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TableGrid;
class TableServer;

// The administrator's browse of a parameter table (radiation or formulas):
// every row in record order in a read-only grid, with no buttons and no menu;
// the frame (or Esc) closes it. A double click on a row, or Enter on the
// current row, opens the row editor modally on that row; the grid shows what
// the editor stored. Rows are never added, removed or moved here.
class ParameterTableWindow : public DataDialog
{
    Q_OBJECT

public:
    ~ParameterTableWindow() override;

    TableGrid *Browser() const { return m_browser; }
    TableServer &Server() const { return *m_server; }

    // Whether the table opened. When it did not, the reason was put in an
    // error box over the window's owner and the window should not be shown.
    bool tableOpened() const;

    // Opens the row editor on row of the grid (the browser's double click).
    void CellDoubleClick(int row);

protected:
    struct Aspetto
    {
        const char *objectName; // "WinRA"
        QString titolo; // "RA"
        const char *nomeBrowser; // "WinRABrowser"
        QString descrizioneBrowser; // the grid's name for screen readers
    };

    using Apertura = std::function<std::unique_ptr<TableServer>()>;

    // server: the table to browse when the caller gives one (not owned);
    // otherwise the window browses the table apri opens, and keeps it open
    // while it lives. The first of colonne is the row's key, shown whole.
    ParameterTableWindow(QWidget *owner, TableServer *server, const Apertura &apri,
        const Aspetto &aspetto, std::vector<TableGridColumn> colonne);

    // Runs the row editor on the server's current record, the riga-th row
    // of the grid (1 for the first: the rows in record order).
    virtual void modifica(int riga) = 0;

    void PostInit() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<TableServer> m_own;
    TableServer *m_server = nullptr;
    QString m_erroreApertura;
    // The model reads through a reader of its own on the server's file: held
    // here, after the server, it goes before the server does.
    std::unique_ptr<TableGridModel> m_model;
    TableGrid *m_browser = nullptr;
};
