#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class DBServer;

// The workbook the balance is exported to. With no archive in the session
// ("Predefinito") it lies in the data folder and is named after the province
// and the day ("MODENA 03-03-2010.xlsx"); otherwise it lies beside the archive
// under the archive's name ("Campo1.SAV" gives "Campo1.xlsx").
QString nomeWorkbookExcel(const QString &cBilancioSalvato, const QString &cProvincia,
    const QDate &oggi = QDate::currentDate());

// The balance fields a user level sees, in their order: all fifteen for the
// administrator, the nine of the operator's grid otherwise.
QStringList campiEsportati(bool amministratore);

// Writes a balance into a new .xlsx workbook: one sheet "Bilancio", a header
// row with the field names, then one row per live record. GUI-free; it only
// writes the file, and says why when it could not.
class ExportToExcel
{
public:
    explicit ExportToExcel(const QString &cFileExcel);

    // Exports the session's work balance, opened afresh.
    bool EsportaExcel(bool amministratore);
    // Exports the records of an open balance from its first, leaving it at
    // its end. False when the workbook could not be written; then nothing is
    // left at the target (a workbook already there stays as it was) and
    // errore() tells why, naming the path.
    bool EsportaExcel(DBServer &bilancio, bool amministratore);

    const QString &cFileExcel() const { return m_cFileExcel; }
    const QString &errore() const { return m_errore; }

private:
    bool fallisce(const QString &motivo);

    QString m_cFileExcel;
    QString m_errore;
};
