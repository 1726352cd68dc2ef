/*
 * Shows a table file in a grid: a DBServer opens the file, one grid column is built per field, and
 * a TableGridModel feeds the server into a TableGrid that fills the widget. chiudi() takes these
 * apart in reverse to release the file.
 */
#include "views/SbVedi.h"

#include "gui/TableGrid.h"
#include "gui/TableGridModel.h"
#include "runtime/DBServer.h"

#include <QVBoxLayout>

SbVedi::SbVedi(QWidget *owner, const QString &file)
    : QWidget(owner)
    , m_server(std::make_unique<DBServer>(file, true))
{
    setObjectName(QStringLiteral("SbVedi"));
    setWindowTitle(QStringLiteral("DataWindow Caption"));

    std::vector<TableGridColumn> columns;
    for (const DBField &field : m_server->dbStruct()) {
        // Width is the larger of the name and the field length, dates taking 10, plus one: a 'D'
        // field named DATA gets max(4, 10) + 1 = 11.
        const int width = qMax(int(field.name.size()), field.type == 'D' ? 10 : field.length) + 1;
        columns.emplace_back(field.name, field.name, width);
    }
    m_model = std::make_unique<TableGridModel>(*m_server, std::move(columns));
    m_grid = new TableGrid(QStringLiteral("SbVediGrid"), QStringLiteral("Dati convertiti"), this);
    m_grid->setTableModel(m_model.get());
    m_grid->fitColumns();
    m_server->goTop();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

SbVedi::~SbVedi() = default;

void SbVedi::chiudi()
{
    // The model reads through a reader of its own on the same file: it goes
    // first, then the browse's server.
    m_grid->setTableModel(nullptr);
    m_model.reset();
    m_server->close();
}
