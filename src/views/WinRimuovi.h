#pragma once

#include "gui/DataDialog.h"

#include <QStringList>

class QComboBox;
class QPushButton;

// "Rimuovi una tabella": lists the provinces the user added (never a shipped
// one, never the province in use); OK removes the chosen one's temperature
// table, its index and its row at once, with no question, and ends the
// dialog. Only a listed name can be chosen, so nothing else is ever erased.
class WinRimuovi : public DataDialog
{
    Q_OBJECT

public:
    explicit WinRimuovi(QWidget *owner);

    // The chosen name; empty while none is chosen.
    QString CbTabelle() const;
    void setCbTabelle(const QString &nome);

    // The names offered: the user provinces other than the current one, in
    // ascending order.
    static QStringList AProvince();

    void PbOk();
    void PbEsci();

private:
    QComboBox *m_cbTabelle = nullptr;
    QPushButton *m_pbOk = nullptr;
    QPushButton *m_pbEsci = nullptr;
    QString m_cbTabelleBuffer;
};
