#pragma once

#include "gui/TableGrid.h"

#include <memory>
#include <vector>

class DBServer;
class TableGridModel;
struct TableGridColumn;

namespace Pravello {

// The grid of an editor window over its temperature table: "Nprog:" (read
// only), "Data:", "Max:" and "Min:", in record order. A changed cell goes
// straight into the file; a value the file's field cannot hold is refused
// with a beep and the cell keeps its value. Maximum and minimum show one
// decimal, so a value stored with two keeps both as long as it is not typed
// over.
class SubTem : public TableGrid
{
    Q_OBJECT

public:
    explicit SubTem(QWidget *owner);
    ~SubTem() override;

    // The four columns: field, caption, width in characters, editable.
    static std::vector<TableGridColumn> colonne();

    // The width the four columns need side by side, with the scroll bar, in
    // the grid's font, whether or not a table is shown yet.
    int larghezzaColonne() const;

    // Shows table (open) from its first record; null empties the grid. The
    // grid must be emptied before the table it shows is closed.
    void Use(DBServer *table);
    DBServer *server() const { return m_server; }

private:
    std::unique_ptr<TableGridModel> m_model;
    DBServer *m_server = nullptr;
};

} // namespace Pravello
