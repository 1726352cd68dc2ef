#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class DBServer;
class TableGrid;
class TableGridModel;

// The read-only browse of a converted import table inside the check dialog:
// one column per field of the table, one row per record, so the user sees
// what was read (zeros, empty dates) before confirming. It holds the table
// open until chiudi() or its end.
class SbVedi : public QWidget
{
    Q_OBJECT

public:
    SbVedi(QWidget *owner, const QString &file);
    ~SbVedi() override;

    // The table shown (closed after chiudi()).
    DBServer *Provvisorio() const { return m_server.get(); }
    TableGrid *grid() const { return m_grid; }

    // Lets the table go, so that it can be renamed or erased.
    void chiudi();

private:
    std::unique_ptr<DBServer> m_server;
    // Reads through a reader of its own on the server's file: held here,
    // after the server, it goes before the server does.
    std::unique_ptr<TableGridModel> m_model;
    TableGrid *m_grid = nullptr;
};
