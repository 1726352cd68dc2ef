#pragma once

#include "runtime/DBServer.h"

#include <QAbstractTableModel>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

// One column of a TableGridModel: which field it shows and how.
struct TableGridColumn
{
    TableGridColumn(QString fieldName, QString columnCaption, int widthInCharacters,
        bool isEditable = false, int shownDecimals = -1,
        std::function<QString(const QVariant &)> displayRule = {})
        : field(std::move(fieldName))
        , caption(std::move(columnCaption))
        , width(widthInCharacters)
        , editable(isEditable)
        , decimals(shownDecimals)
        , display(std::move(displayRule))
    {
    }

    QString field; // the field's name in the table
    QString caption; // the column heading
    int width = 10; // in characters of the grid's font
    bool editable = false;
    // Numbers: the decimals shown; -1 shows the field's own decimals.
    int decimals = -1;
    // Optional rule turning the field's value into the cell's text, in place
    // of the standard one (e.g. a blank for a zero rainfall). The value is as
    // the driver reads it: QString, double, QDate (null when blank) or bool.
    std::function<QString(const QVariant &)> display;
    // The widest text the column commonly shows (e.g. a date with its
    // century): the grid never makes the column narrower than it.
    QString sample;
    // The column names its row (a parameter's element, a latitude): the
    // grid makes it as wide as its widest value, so no name is cut. Only for
    // short tables: the grid reads every row to size it.
    bool wholeValues = false;
};

// Any table as a grid: one row per visible record in record order, one
// column per TableGridColumn. Used by every window that shows or edits a
// table in rows and columns (parameter editors, temperature tables, previews).
//
// Rows are read through a reader of its own beside the server (sharing its
// hold on the file, even an exclusive one), so painting never moves the
// owner's server; only the rows the grid asks for are read, a block at a time. The server's current
// record and the grid's current row are one: the model follows the server's notifications (moves,
// appends, deletions, field writes, and a full re-read on NotifyFileChange, which the driver also
// sends when another server on the same file changes it) and moves the server when the grid's row
// changes (goToRow).
//
// Standard text: numbers with their decimals and never asterisks, dates as
// dd/mm/yyyy (blank when empty), text without trailing blanks, logicals T/F.
//
// An editable cell takes its text (EditRole) and writes it through fieldPut
// on the record of its row, committing at once. A value the field cannot take
// (not a number, a number too wide even with fewer decimals, not a date, text
// longer than the field) is refused with a beep: the file and the cell keep
// the previous value. A value the file did not take (a write that failed) is
// a failure, told through failed().
//
// The model tells failed() once per table that it is damaged (its file cut
// short or a cell whose text is no number or date), when it first meets it:
// a grid repainting or scrolling over damaged cells says nothing more.
class TableGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Characters a text field takes (0 for other kinds), for the cell editor.
    static constexpr int FieldLengthRole = Qt::UserRole + 1;
    // Whether the field holds a number, for the cell editor.
    static constexpr int NumberFieldRole = Qt::UserRole + 2;

    TableGridModel(
        DBServer &server, std::vector<TableGridColumn> columns, QObject *parent = nullptr);
    ~TableGridModel() override;

    void setColumns(std::vector<TableGridColumn> columns);
    const std::vector<TableGridColumn> &columns() const { return m_columns; }
    // The column showing field (any case), -1 when none does.
    int columnOf(const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The row of the server's current record; -1 at EOF or on a record the
    // grid does not show.
    int currentRow() const { return m_currentRow; }
    // Moves the server to the record of row (the grid's row changed).
    void goToRow(int row);
    // The physical record number shown in row, 0 when out of range.
    int recNoOfRow(int row) const;
    // The standard text of a value of field (as the cells show it).
    static QString standardText(const DBField &field, const QVariant &value, int decimals = -1);

    // Rows decoded from the file since the model was made (the grid should
    // read only what it shows).
    qint64 rowsRead() const { return m_rowsRead; }

signals:
    void currentRowChanged(int row);
    // A failure the user must hear of, in one sentence: the table is damaged
    // (once per table), a change did not reach the file, or the record could
    // not be left because its change did not. Sent while painting too, so
    // whoever shows it must do so after the paint (a queued connection).
    void failed(const QString &message);

private:
    using Row = std::vector<QVariant>; // one value per column
    static constexpr int RowsPerBlock = 64;
    static constexpr int BlocksCached = 6;

    void onNotified(int code);
    // Tells failed() that the table is damaged, the first time only.
    void sayDamaged(const QString &message) const;
    // After a read through server: whether it met a damaged value since
    // damagedBefore, and if so says it.
    void checkDamage(const DBServer &server, int damagedBefore) const;
    void reread();
    void followServer();
    void forgetRow(int row);
    void forgetAll();
    void resolveFields();
    const Row *row(int row) const;
    Row readRow(int recNo) const;
    QVariant value(int row, int column) const;
    QString text(int column, const QVariant &value) const;
    QString editText(int column, const QVariant &value) const;
    int rowOfRecNo(int recNo) const;
    // The value to write for an edit's text, or null with ok false when the
    // field cannot take it.
    QVariant valueToWrite(int column, const QVariant &edited, bool &ok) const;

    DBServer &m_server;
    mutable DBServer m_reader;
    std::vector<TableGridColumn> m_columns;
    std::vector<DBField> m_fields; // per column; name empty when the table has no such field
    std::vector<int> m_recNo; // visible records in order
    int m_currentRow = -1;
    mutable std::map<int, std::vector<Row>> m_cache; // block number -> rows
    mutable std::vector<int> m_blockUse; // most recent last
    mutable qint64 m_rowsRead = 0;
    bool m_updating = false;
    mutable bool m_damageSaid = false;
};
