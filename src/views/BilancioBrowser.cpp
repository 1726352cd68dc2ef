#include "views/BilancioBrowser.h"

#include "gui/DialogStyle.h"
#include "views/BilancioModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

BilancioBrowser::BilancioBrowser(QWidget *owner)
    : QTableView(owner)
{
    setObjectName(QStringLiteral("BilancioBrowser"));
    setAccessibleName(QStringLiteral("Bilancio"));
    setFont(DialogStyle::font(DialogStyle::Face::MicrosoftSansSerif, 12));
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
    // column. No column is narrower than its caption or than the widest text
    // it commonly shows (a date with its century, a three-digit deficit, the
    // longest advice), so nothing is cut whatever the font's proportions.
    const QFontMetrics metriche = fontMetrics();
    const int cifra = metriche.horizontalAdvance(QLatin1Char('0'));
    const int margine = cifra;
    const auto &colonne = m_model->colonne();
    for (int c = 0; c < int(colonne.size()); ++c) {
        const BilancioModel::Colonna colonna = colonne[c];
        const int testo = std::max(BilancioModel::larghezza(colonna) * cifra,
            metriche.horizontalAdvance(BilancioModel::testoCampione(colonna)));
        setColumnWidth(c, std::max(testo + margine, horizontalHeader()->sectionSizeHint(c)));
    }
}

int BilancioBrowser::larghezzaColonne() const
{
    // What the grid needs to show every column without scrolling sideways.
    return horizontalHeader()->length() + verticalScrollBar()->sizeHint().width()
        + 2 * frameWidth();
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
