#include "views/ParameterTableWindow.h"

#include "data/TableServer.h"
#include "gui/DialogStyle.h"
#include "gui/MessageBoxes.h"
#include "gui/TableGrid.h"
#include "runtime/DriverMessages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// Rows in view when the window opens.
constexpr int kRigheVisibili = 22;
} // namespace

ParameterTableWindow::ParameterTableWindow(QWidget *owner, TableServer *server,
    const Apertura &apri, const Aspetto &aspetto, std::vector<TableGridColumn> colonne)
    : DataDialog(owner)
{
    setObjectName(QLatin1String(aspetto.objectName));
    setWindowTitle(aspetto.titolo);
    setAccessibleName(aspetto.titolo);
    setFont(DialogStyle::dialogFont());
    setBackground(DialogStyle::teal);

    // A failure to open is told once, by tableOpened().
    DriverMessages messaggi;
    if (!server)
        m_own = apri();
    m_server = server ? server : m_own.get();
    if (!m_server->isOpen()) {
        m_erroreApertura = messaggi.why(*m_server);
        if (m_erroreApertura.isEmpty())
            m_erroreApertura
                = QStringLiteral("Impossibile aprire la tabella %1").arg(m_server->cName);
    }
    m_server->goTop();
    // The first column is the row's key (the element or the latitude): the
    // administrator picks the row by it, so it is never cut.
    if (!colonne.empty())
        colonne.front().wholeValues = true;
    m_model = std::make_unique<TableGridModel>(*m_server, std::move(colonne));
    m_browser = new TableGrid(QLatin1String(aspetto.nomeBrowser), aspetto.descrizioneBrowser, this);
    m_browser->setTableModel(m_model.get());
    m_browser->installEventFilter(this);
    connect(m_browser, &TableGrid::CellDoubleClick, this,
        [this](int row, int) { CellDoubleClick(row); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_browser);
    const int altezza = m_browser->verticalHeader()->defaultSectionSize() * kRigheVisibili
        + m_browser->horizontalHeader()->sizeHint().height();
    resize(m_browser->columnsWidth() + 8, altezza + 8);
    PostInit();
}

ParameterTableWindow::~ParameterTableWindow() = default;

void ParameterTableWindow::PostInit()
{
    // The grid's columns are all read-only: rows change only through the
    // row editor.
    m_browser->setFocus();
}

bool ParameterTableWindow::tableOpened() const
{
    if (m_erroreApertura.isEmpty())
        return true;
    ErrorBox(parentWidget(), m_erroreApertura);
    return false;
}

void ParameterTableWindow::CellDoubleClick(int row)
{
    m_model->goToRow(row);
    if (row < 0 || m_model->currentRow() != row)
        return;
    modifica(row + 1);
}

bool ParameterTableWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter opens the editor on the current row, as a double click does, so
    // that the table can be edited from the keyboard.
    if (watched == m_browser && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)
            && m_browser->currentIndex().isValid()) {
            CellDoubleClick(m_browser->currentIndex().row());
            return true;
        }
    }
    return DataDialog::eventFilter(watched, event);
}
