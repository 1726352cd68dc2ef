#pragma once

#include "gui/DataDialog.h"

#include <QString>
#include <QVariant>

class DBServer;
class QLabel;
class QLineEdit;
class QPushButton;

// The row editor of a parameter table (radiation or formulas): it shows the
// row's key (latitude or element, never editable) and lets the administrator
// change the row's formula. OK refuses a text longer than the field (trailing
// blanks aside), then the table's own check (prova) trims the text at both
// ends, refuses a blank or a comma inside it, a text the row cannot hold
// (a row of the formula table read as a number takes only a number, and is
// told when its number has a decimal comma in place of the point), then a
// text whose trial evaluation fails; each refusal goes to the red message
// line with the alert sound and the dialog stays open. An accepted text is written, untrimmed, into
// the row the editor was loaded from together with the key as loaded, and the dialog closes.
//
// The editor works on its owner window's server and holds no copy of the
// record beyond the key and the record number.
class ParameterRowEditor : public DataDialog
{
    Q_OBJECT

public:
    // The edited formula as typed.
    QString SleFormula() const;
    void setSleFormula(const QString &text);
    // The key shown (the placeholder until the row is loaded).
    QString chiave() const;
    // The message line's text.
    QString FtMsg() const;
    // The refusal of a formula longer than the field's width.
    static QString formulaTroppoLunga(int larghezza);

    // Loads the server's current record: the key, and the formula without
    // its trailing blanks (blanks typed before it stay), so that the edit
    // holds at most the field's width and typing is never silently cut.
    void FromServerToScreen();
    void PbOk();
    // Writes the key as loaded and the formula as typed (its trailing blanks
    // are the field's own padding) into the loaded record and commits it. A
    // write the table refuses is reported in an error box and answers false:
    // the dialog then stays open.
    bool FromScreenToServer();
    void PbEsci();

protected:
    // What tells one editor from the other.
    struct Aspetto
    {
        const char *objectName; // "ModificaRA"
        QString titolo; // "Modifica"
        const char *nomeChiave; // "FtLati"
        QString segnapostoChiave; // "LATITUDINE", shown until loaded
        QString campoChiave; // "LATITUDINE"
        QString didascaliaChiave; // "Latitudine", for screen readers
    };

    // edit: the formula edit, made by the derived class (any line edit).
    ParameterRowEditor(QWidget *owner, DBServer &server, const Aspetto &aspetto, QLineEdit *edit);

    // The words that refuse formula (the edit's text, untrimmed) as this
    // table's row, or nothing when it may be stored.
    virtual QString prova(const QString &formula) const = 0;

private:
    void buildControls(QLineEdit *edit);
    void rifiuta(const QString &messaggio);

    DBServer &m_server;
    Aspetto m_aspetto;
    int m_recNo = 0; // the loaded record; 0 before FromServerToScreen
    int m_larghezza = 0; // the width of FORMULA: the longest formula stored
    QVariant m_chiave; // the key as loaded, written back unchanged

    QLabel *m_ftChiave = nullptr;
    QLineEdit *m_sleFormula = nullptr;
    QPushButton *m_pbOk = nullptr;
    QPushButton *m_pbEsci = nullptr;
    QLabel *m_ftMsg = nullptr;
};
