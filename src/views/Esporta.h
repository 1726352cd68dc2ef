#pragma once

#include "gui/DataDialog.h"

#include <QString>

class Principale;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The export dialog of the balance window: the same export as the window's
// command, with the choice of a spreadsheet version kept in the session
// profile (FGEL). The choice only preselects the dialog the next time; the
// workbook written is the same whatever is chosen.
class Esporta : public DataDialog
{
    Q_OBJECT

public:
    explicit Esporta(Principale *owner);

    // The label of the pressed version ("EXCEL 97" ...), blank when none is.
    QString etichettaScelta() const;
    // True while the export runs; the dialog cannot be closed then.
    bool lEsportazioneInCorso() const { return m_lEsportazioneInCorso; }

public slots:
    // Exports, stores the chosen label, then ends the balance window and
    // the dialog.
    void PbEsportaFile();
    // Leaves without exporting and without touching the profile.
    void PbEsci();

protected:
    void PostInit() override;
    bool QueryClose() override;

private:
    QRadioButton *radio(const char *nome, const QString &testo, const QRect &dove);
    QLabel *testoFisso(const char *nome, const QString &testo, const QRect &dove);

    Principale *m_owner;
    bool m_lEsportazioneInCorso = false;
    QGroupBox *m_rbgTipoExcel = nullptr;
    QButtonGroup *m_tipi = nullptr;
    QRadioButton *m_rb97 = nullptr;
    QRadioButton *m_rb2000 = nullptr;
    QRadioButton *m_rbXP = nullptr;
    QRadioButton *m_rb2003 = nullptr;
    QPushButton *m_pbEsportaFile = nullptr;
    QPushButton *m_pbEsci = nullptr;
};
