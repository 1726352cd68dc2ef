#include "gui/TableGrid.h"

#include "gui/Beep.h"
#include "gui/MessageBoxes.h"
#include "gui/NumberValidator.h"
#include "gui/TableGridModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Edits every cell as text: numbers and dates are typed as they are shown,
// and a text field takes no more characters than it holds.
class CellEditor : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // A number is typed with either decimal mark and shows the point; a
        // second mark and a typed blank beep as a refused cell does, and the
        // blanks around a pasted number are left out. What the field cannot
        // hold is refused when the cell is done, the text whole.
        QLineEdit *edit = index.data(TableGridModel::NumberFieldRole).toBool()
            ? NumberValidator::createCellEdit(parent, &Beep::play)
            : new QLineEdit(parent);
        edit->setFrame(false);
        // Screen readers announce the edit by its column.
        edit->setAccessibleName(
            index.model()->headerData(index.column(), Qt::Horizontal).toString());
        const int length = index.data(TableGridModel::FieldLengthRole).toInt();
        if (length > 0)
            edit->setMaxLength(length);
        edit->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // A refused value leaves the model as it was; the cell shows it again.
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }
};

} // namespace

TableGrid::TableGrid(const QString &objectName, const QString &accessibleName, QWidget *owner)
    : QTableView(owner)
{
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    setItemDelegate(new CellEditor(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // Fixed row heights and column widths: the grid then never has to read
    // every row to size itself.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
}

void TableGrid::setTableModel(TableGridModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (!model)
        return;
    bool editable = false;
    for (const auto &c : model->columns())
        editable = editable || c.editable;
    if (editable) {
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::AnyKeyPressed);
    } else {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    connect(model, &TableGridModel::currentRowChanged, this, &TableGrid::followCurrentRow);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &TableGrid::gridRowChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &TableGrid::fitColumns);
    // Queued: a damaged cell is met while the grid paints, and a box must not
    // open inside a paint.
    connect(model, &TableGridModel::failed, this, &TableGrid::sayFailure, Qt::QueuedConnection);
    fitColumns();
    followCurrentRow(model->currentRow());
}

void TableGrid::fitColumns()
{
    if (!m_model)
        return;
    // Widths are given in characters; a digit stands for a character, as the
    // widest cells are numbers and dates. No column is narrower than its
    // caption or than its sample text, whatever the font's proportions.
    const QFontMetrics metrics = fontMetrics();
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    const auto &columns = m_model->columns();
    for (int c = 0; c < int(columns.size()); ++c) {
        const TableGridColumn &column = columns[size_t(c)];
        const int text
            = std::max(column.width * digit, metrics.horizontalAdvance(column.sample)) + digit;
        int width = std::max(text, horizontalHeader()->sectionSizeHint(c));
        // Capitals run wider than digits: a name the column must show whole
        // is measured as the cells draw it, margins included.
        if (column.wholeValues)
            width = std::max(width, sizeHintForColumn(c));
        setColumnWidth(c, width);
    }
}

int TableGrid::columnsWidth() const
{
    return horizontalHeader()->length() + verticalScrollBar()->sizeHint().width()
        + 2 * frameWidth();
}

void TableGrid::followCurrentRow(int row)
{
    if (!m_model)
        return;
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
        return;
    }
    const int column = std::max(0, currentIndex().column());
    const QModelIndex target = m_model->index(row, column);
    if (currentIndex().row() != row) {
        const auto how = selectionBehavior() == SelectRows
            ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
            : QItemSelectionModel::ClearAndSelect;
        selectionModel()->setCurrentIndex(target, how);
    }
    scrollTo(target);
}

void TableGrid::gridRowChanged(const QModelIndex &current)
{
    if (m_model && current.isValid() && current.row() != m_model->currentRow())
        m_model->goToRow(current.row());
}

void TableGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !m_model || (m_model->flags(index) & Qt::ItemIsEditable)) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    m_model->goToRow(index.row());
    event->accept();
    if (m_model->currentRow() == index.row())
        emit CellDoubleClick(index.row(), index.column());
}

void TableGrid::keyPressEvent(QKeyEvent *event)
{
    // While a cell is edited its editor has the keys, and pastes itself.
    if (event->matches(QKeySequence::Paste) && state() != EditingState) {
        event->accept();
        pasteIntoCurrentCell();
        return;
    }
    QTableView::keyPressEvent(event);
}

QString TableGrid::oneValueOnly()
{
    return QStringLiteral("In una cella si incolla un solo valore: il testo copiato ne contiene "
                          "più di uno, su più righe o colonne.");
}

void TableGrid::pasteIntoCurrentCell()
{
    const QModelIndex cell = currentIndex();
    const QString pasted = QGuiApplication::clipboard()->text();
    // A spreadsheet copies one cell with its line end: only what is left
    // inside the blanks and line ends around the text tells several cells.
    const QString inside = pasted.trimmed();
    if (!m_model || !cell.isValid() || !(m_model->flags(cell) & Qt::ItemIsEditable)
        || inside.isEmpty()) {
        Beep::play();
        return;
    }
    if (inside.contains(QLatin1Char('\n')) || inside.contains(QLatin1Char('\r'))
        || inside.contains(QLatin1Char('\t'))) {
        Beep::play();
        ErrorBox(window(), oneValueOnly(), QStringLiteral("Incolla"));
        return;
    }
    // As Enter ends the cell: the model reads the text as it reads a typed
    // value (either decimal mark, blanks around it left out) and stores it,
    // or says the refusal itself, with its beep, and keeps the value it has.
    // No editor comes between: a text field's would cut a longer text to the
    // field's width, and the rest would be stored.
    m_model->setData(cell, inside, Qt::EditRole);
}

void TableGrid::sayFailure(const QString &message)
{
    ErrorBox(window(), message);
}
