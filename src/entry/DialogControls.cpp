#include "entry/DialogControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QFontMetricsF>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace DialogControls {

QPushButton *pictureButton(QWidget *parent, const char *name, const QString &text,
    const QIcon &icon, int x, int y, int w, int h)
{
    auto *b = place(new QPushButton(parent), name, x, y, w, h);
    b->setIcon(icon);
    b->setIconSize(b->size() - QSize(6, 6));
    b->setAccessibleName(text);
    return b;
}

void colours(QWidget *widget, const QColor &text, const QColor &background)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Window, background);
    // Buttons fill their background with the button colour, a near white
    // under light text: the caption of a check box or radio button would
    // vanish. Both roles carry the background, and the window role fills it.
    pal.setColor(QPalette::Button, background);
    widget->setPalette(pal);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

int buttonCaptionRoom(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<const QRadioButton *>(button) != nullptr;
    const QStyle *style = button->style();
    const int indicator = style->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, button);
    const int spacing = style->pixelMetric(
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &option,
        button);
    // The style keeps a pixel either side of the caption for its focus frame.
    return button->width() - indicator - spacing - 2;
}

void fitButtonCaption(QAbstractButton *button)
{
    QFont font = button->font();
    const int room = buttonCaptionRoom(button);
    while (QFontMetricsF(font).horizontalAdvance(button->text()) > room) {
        if (font.pointSizeF() > 0) {
            if (font.pointSizeF() <= 6)
                break;
            font.setPointSizeF(font.pointSizeF() - 0.5);
        } else {
            if (font.pixelSize() <= 8)
                break;
            font.setPixelSize(font.pixelSize() - 1);
        }
    }
    if (font != button->font())
        button->setFont(font);
}

} // namespace DialogControls
