#include "tempeditor/SubTem.h"

#include "gui/TableGridModel.h"
#include "runtime/DBServer.h"

#include <QStyle>

namespace Pravello {

SubTem::SubTem(QWidget *owner)
    : TableGrid(QStringLiteral("SubTem"), QStringLiteral("Temperature"), owner)
{
}

SubTem::~SubTem()
{
    // The model watches the server: it must not outlive the grid's view of it.
    setModel(nullptr);
}

std::vector<TableGridColumn> SubTem::colonne()
{
    // The day number is the key Tervanola reads a day by: never changed here.
    return {
        TableGridColumn(QStringLiteral("NPROG"), QStringLiteral("Nprog:"), 10, false),
        TableGridColumn(QStringLiteral("DATA"), QStringLiteral("Data:"), 13, true),
        TableGridColumn(QStringLiteral("MAX"), QStringLiteral("Max:"), 14, true, 1),
        TableGridColumn(QStringLiteral("MIN"), QStringLiteral("Min:"), 14, true, 1),
    };
}

int SubTem::larghezzaColonne() const
{
    // As the grid sizes its columns: a digit per character, and one more.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    int width = 0;
    for (const TableGridColumn &column : colonne())
        width += column.width * digit + digit;
    return width + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth();
}

void SubTem::Use(DBServer *table)
{
    setTableModel(nullptr);
    m_model.reset();
    m_server = table;
    if (table) {
        m_model = std::make_unique<TableGridModel>(*table, colonne());
        setTableModel(m_model.get());
    }
    fitColumns();
}

} // namespace Pravello
