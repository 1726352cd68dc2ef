#pragma once

#include "entry/Inserimento.h"

// "Modifica e Ricalcolo": corrects one stored day of the balance and
// recomputes it and every later day. It opens on the record under the
// balance window's cursor (a double click on the grid, or the date chooser
// Modifica2), shows that day's stored values with its temperatures as typed
// ones, and its date cannot change. It is the entry dialog with its own
// opening state, its own clicks (the Kc mode asks about every later day, the
// deficit reset is written without a question) and its own Calcola; the two
// "Successivi" boxes, ticked by a choice in the depth list or a change of the
// Kc, carry the depth and the typed Kc to every later day.
//
// Modal, so the balance window's cursor cannot move while it is open.
class WinModifica : public Inserimento
{
    Q_OBJECT

public:
    // owner: the balance window; bilancio: its server, on the day to modify.
    WinModifica(QWidget *owner, Bilancio &bilancio);

    void PbCalcola() override;

protected:
    void PostInit() override;
    void ButtonClick(QAbstractButton *control) override;
    // A choice in the depth list goes to every later day unless unticked.
    void ListBoxSelect();
    // A change of the Kc goes to every later day unless unticked.
    void EditChange();
};
