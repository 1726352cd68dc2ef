#pragma once

#include "gui/TableGridModel.h"

#include <QPointer>
#include <QTableView>

// The grid over a TableGridModel: its columns' captions, widths in characters
// of the grid's font, and the grid's current row kept as the server's current
// record, both ways. Read-only grids select whole rows and report a double
// click; in a grid with editable columns a double click, F2 or typing edits
// the cell (text fields take no more characters than the field holds), and
// the paste keys on a cell that is not being edited paste into it.
// What the model reports as failed (a damaged table, once; a change the file
// did not take) the grid says in an error box over its window.
class TableGrid : public QTableView
{
    Q_OBJECT

public:
    // objectName and accessibleName name the grid for tests and screen readers.
    TableGrid(const QString &objectName, const QString &accessibleName, QWidget *owner);

    // Shows model and keeps the grid's row and the server's record one.
    void setTableModel(TableGridModel *model);
    TableGridModel *tableModel() const { return m_model; }
    // Sets each column's width from its width in characters.
    void fitColumns();
    // The width the grid needs to show all its columns side by side.
    int columnsWidth() const;

    // Pastes the clipboard's text into the current cell and ends the cell as
    // Enter does: blanks and line ends around the text are left out, and the
    // model checks the rest as a typed value, refusing with a beep what the
    // field cannot hold as written; a value taken is stored as a typed one
    // is. One cell takes one value: a text that still holds a line break or
    // a tab (copied from several cells) is refused with a beep and a box that
    // says why. Nothing to paste, or a cell that takes no edit, beeps. What
    // the paste keys do on a cell that is not being edited.
    void pasteIntoCurrentCell();

    // The refusal of a text copied from more than one cell.
    static QString oneValueOnly();

signals:
    // A double click on a cell that is not edited, once its record is current.
    void CellDoubleClick(int row, int column);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void followCurrentRow(int row);
    void sayFailure(const QString &message);
    void gridRowChanged(const QModelIndex &current);

    // Watched: the window that owns the model may let it go before the grid.
    QPointer<TableGridModel> m_model;
};
