#pragma once

#include <QDate>
#include <QString>

class QWidget;
struct Report;

// The print commands' common end: the report in the print preview titled
// "Report di stampa", from which the user prints or saves a PDF; returns when
// the preview closes. Each time the pages render, the main window's status
// bar says "Stampa in corso" and the busy pointer shows.
void anteprimaReport(QWidget *owner, const Report &report);

// The PDF a print to file of report proposes, in the data folder: the
// document's name and the day ("Bilancio MODENA 03-03-2010.pdf"), with
// " (2)", " (3)"... when a file of that name is there already, so that the
// proposal never replaces an earlier print.
QString pdfProposto(const Report &report, const QDate &oggi = QDate::currentDate());

// The parameter print: the formula and radiation tables; a table that cannot
// be read gives one error box naming its file and no preview.
void stampaParametri(QWidget *owner);

// The balance print for the session's level; the balance window's own record
// does not move.
void stampaBilancio(QWidget *owner);
