#pragma once

#include "gui/DataDialog.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Aggiungi Tabella Temperature": the user picks a CSV file of daily
// temperatures, reads the layout it must have, and Esegui converts it into a
// temperature table; the check dialog Nuovo then shows the converted data and
// asks for the province whose latitude the new one takes. One import is one
// life of this dialog: its end erases every staging file that was not kept.
//
// The rain and irrigation import derives from it: it gives its own help text
// (PostInit), conversion (Converti), check dialog (apriVerifica) and OK
// action, and keeps the file choice, the staging lifetime and the look.
class WinAggiungi : public DataDialog
{
    Q_OBJECT

public:
    explicit WinAggiungi(QWidget *owner);
    ~WinAggiungi() override;

    // The chosen CSV path (filled only by Sfoglia).
    QString SleFileCsv() const;
    void setSleFileCsv(const QString &path);
    // The help text on the layout of the file.
    QString MleSpiegazione() const;
    void setMleSpiegazione(const QString &text);

    virtual void PbSfoglia();
    virtual void PbEsegui();
    // The check of what lies at the path, names, checks against the existing
    // tables and the conversion into the staging table; Convertito() says
    // whether the check dialog is to open.
    virtual void Converti(const QString &cFile);

    // The table the import makes, and the province it adds.
    QString NomeFile() const { return m_nomeFile; }
    QString NuovaProvincia() const { return m_nuovaProvincia; }
    // The table existed and the user agreed to replace it.
    bool Presente() const { return m_presente; }
    bool Convertito() const { return m_convertito; }
    // The check dialog was cancelled: the conversion is dropped.
    bool Elimina(bool value);
    // The converted table of this import (empty before a conversion).
    QString Provvisorio() const { return m_provvisorio; }

    // The check dialog's OK: puts the converted table in place of NomeFile
    // and writes the province row with this latitude. False, after saying
    // why, when the table could not be put in place (nothing was changed).
    virtual bool Conferma(const QString &latitudine);

    // The help text, with the program's own data folder in it.
    static QString testoSpiegazione();

protected:
    void PostInit() override;
    // Opens the check dialog over the converted table; it ends this dialog.
    virtual void apriVerifica();
    // Runs once when the dialog has ended, however it ended: erases the
    // converted table unless it was put in place.
    virtual void Close();
    void done(int result) override;

    QString m_nomeFile;
    QString m_nuovaProvincia;
    QString m_provvisorio;
    bool m_convertito = false;
    bool m_presente = false;
    bool m_elimina = false;
    bool m_installato = false;

    QLineEdit *m_sleFileCsv = nullptr;
    QPushButton *m_pbSfoglia = nullptr;
    QPushButton *m_pbEsegui = nullptr;
    QPlainTextEdit *m_mleSpiegazione = nullptr;

private:
    QString m_sleFileCsvBuffer;
    QString m_mleSpiegazioneBuffer;
    bool m_chiuso = false;
};
