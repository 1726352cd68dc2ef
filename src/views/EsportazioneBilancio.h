#pragma once

class Principale;
class QWidget;

// The balance export as both front ends run it (the balance window's command
// and its Esporta dialog): names the workbook, closes the window's table,
// writes the workbook and opens it with the desktop's spreadsheet program.
// A failure is told in one error box over boxOwner, naming the path, and
// nothing is opened then. The caller ends the window afterwards, whatever
// the outcome. True when the workbook was written.
bool esportaBilancio(Principale &finestra, QWidget *boxOwner);
