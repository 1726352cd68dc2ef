#include "views/BilancioBrowser.h"

#include "views/BilancioModel.h"

#include <QHeaderView>
#include <QMouseEvent>

BilancioBrowser::BilancioBrowser(QWidget *owner)
    : QTableView(owner)
{
    setObjectName(QStringLiteral("BilancioBrowser"));
    setAccessibleName(QStringLiteral("Bilancio"));
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 12));
    // Rows change only through the window's dialogs.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed row heights and column widths: the grid then never has to read
    // every row to size itself.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
}

void BilancioBrowser::setBilancio(BilancioModel *model)
{
    m_model = model;
    setModel(model);
    connect(model, &BilancioModel::rigaCorrenteChanged, this, &BilancioBrowser::seguiRigaCorrente);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &BilancioBrowser::rigaDellaGriglia);
    connect(model, &QAbstractItemModel::modelReset, this, &BilancioBrowser::adattaLarghezze);
    adattaLarghezze();
    seguiRigaCorrente(model->rigaCorrente());
}

void BilancioBrowser::adattaLarghezze()
{
    if (!m_model)
        return;
    // Widths are given in characters; a digit is the character of a number
    // column. A date shows its century, so it never gets less than its text.
    const QFontMetrics metriche = fontMetrics();
    const int cifra = metriche.horizontalAdvance(QLatin1Char('0'));
    const auto &colonne = m_model->colonne();
    for (int c = 0; c < int(colonne.size()); ++c) {
        int larghezza = BilancioModel::larghezza(colonne[c]) * cifra;
        larghezza
            = std::max(larghezza, metriche.horizontalAdvance(BilancioModel::caption(colonne[c])));
        if (colonne[c] == BilancioModel::Data)
            larghezza
                = std::max(larghezza, metriche.horizontalAdvance(QStringLiteral("00/00/0000")));
        setColumnWidth(c, larghezza + 2 * cifra);
    }
}

void BilancioBrowser::seguiRigaCorrente(int row)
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
    if (currentIndex() != target)
        selectionModel()->setCurrentIndex(
            target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

void BilancioBrowser::rigaDellaGriglia(const QModelIndex &current)
{
    if (m_model && current.isValid() && current.row() != m_model->rigaCorrente())
        m_model->vaiARiga(current.row());
}

void BilancioBrowser::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || !m_model) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    m_model->vaiARiga(index.row());
    event->accept();
    if (m_model->rigaCorrente() == index.row())
        emit CellDoubleClick();
}
