#pragma once

#include <QTableView>

class BilancioModel;

// The balance window's grid: read-only, one row per day, whole rows selected.
// Its current row is the record current in the window's server, both ways.
class BilancioBrowser : public QTableView
{
    Q_OBJECT

public:
    explicit BilancioBrowser(QWidget *owner);

    // Shows model and keeps the grid's row and the server's record one.
    void setBilancio(BilancioModel *model);
    // Sets each column's width from its width in characters.
    void adattaLarghezze();
    // The width the grid needs to show all its columns side by side.
    int larghezzaColonne() const;

signals:
    // A double click on a row, once that row's record is current.
    void CellDoubleClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void seguiRigaCorrente(int row);
    void rigaDellaGriglia(const QModelIndex &current);

    BilancioModel *m_model = nullptr;
};
