#pragma once

#include "gui/DialogStyle.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

// The look the dialogs of the user temperature tables (and of the imports
// built on them) share: one teal brush for the dialogs, their labels and
// their help text, and the platform's colour number 7 for the text.
namespace TabelleUtenteLook {
// The colour made from the single value 7: red 7, green 0, blue 0, so a
// black that reads well on the teal.
inline const QColor testo(7, 0, 0);

// Paints widget's background with the brush and its text in the text colour.
inline void dipingi(QWidget *widget)
{
    QPalette colori = widget->palette();
    colori.setColor(QPalette::Window, DialogStyle::teal);
    colori.setColor(QPalette::Base, DialogStyle::teal);
    colori.setColor(QPalette::WindowText, testo);
    colori.setColor(QPalette::Text, testo);
    widget->setPalette(colori);
    widget->setAutoFillBackground(true);
}
} // namespace TabelleUtenteLook
