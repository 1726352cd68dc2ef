#pragma once

#include "shell/Carica.h"

#include <QDate>

// "Salva": the load dialog's window turned into the save of the session's
// balance. It opens with a proposed path; Esegui writes the archive pair
// there (asking before replacing a file) and every Esegui closes the dialog.
// salvato() tells the window that opened it whether the balance was saved.
class Salva : public Carica
{
    Q_OBJECT

public:
    // today fixes the date of the proposed name (tests); the clock's date otherwise.
    explicit Salva(QMainWindow *owner, const QDate &today = QDate());

    void PbSfoglia() override;
    void PbEsegui() override;

    // Today as the proposed names carry it: "08-12-2026".
    QString cDataOggi;

    // True once Esegui has written both copies of the pair; false while the
    // dialog saved nothing or only the balance copy, however it closed.
    bool salvato() const { return m_salvato; }

protected:
    void PostInit() override;

private:
    QDate m_today;
    bool m_salvato = false;
};
