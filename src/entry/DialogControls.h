#pragma once

#include "gui/DialogUnits.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QColor;
class QIcon;
class QPushButton;

// What the entry dialogs share to build their controls.
namespace DialogControls {

// Names the control and puts it where the dialog's layout, in dialog units,
// has it.
template <typename W> W *place(W *widget, const char *name, int x, int y, int w, int h)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(DialogUnits::rect(x, y, w, h));
    return widget;
}

// A push button that shows only its picture; the caption names it for
// assistive tools and it carries no tip of its own.
QPushButton *pictureButton(QWidget *parent, const char *name, const QString &text,
    const QIcon &icon, int x, int y, int w, int h);

// Text in one colour on a background of the control's own, filled in full,
// so a caption reads the same whatever the style draws behind it.
void colours(QWidget *widget, const QColor &text, const QColor &background);

// A check box or radio button keeps its whole caption in view on one line:
// when the indicator and the caption are wider than the box, the caption
// takes a smaller size of its font.
void fitButtonCaption(QAbstractButton *button);

// The room a check box or radio button leaves its caption, in pixels.
int buttonCaptionRoom(const QAbstractButton *button);

} // namespace DialogControls
