#pragma once

#include "gui/DataDialog.h"

class QLabel;
class QPushButton;

// The advice window that ends every computation of the balance: the last
// day, its deficit, the volume to give (corrected for the plant's
// efficiency) and the day's advice as a coloured caption beside a traffic
// light. It reads the last day through a balance server of its own and
// changes nothing; its one action is to close.
class Risultato : public DataDialog
{
    Q_OBJECT

public:
    // owner: the balance window.
    explicit Risultato(QWidget *owner);

    void PbOk();

protected:
    void PostInit() override;

private:
    void buildControls();

    QPushButton *m_pbOk = nullptr;
    QLabel *m_fb1 = nullptr;
    QLabel *m_fb2 = nullptr;
    QLabel *m_fb3 = nullptr;
    QLabel *m_ftMsg = nullptr;
    QLabel *m_ftDeficit = nullptr;
    QLabel *m_ftData = nullptr;
    QLabel *m_ftVi = nullptr;
};
