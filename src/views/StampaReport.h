#pragma once

class QWidget;
struct Report;

// The print commands' common end: the report in the print preview titled
// "Report di stampa", from which the user prints or saves a PDF; returns when
// the preview closes. Each time the pages render, the main window's status
// bar says "Stampa in corso" and the busy pointer shows.
void anteprimaReport(QWidget *owner, const Report &report);

// The parameter print: the formula and radiation tables; a table that cannot
// be read gives one error box naming its file and no preview.
void stampaParametri(QWidget *owner);

// The balance print for the session's level; the balance window's own record
// does not move.
void stampaBilancio(QWidget *owner);
