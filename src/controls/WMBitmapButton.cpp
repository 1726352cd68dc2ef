#include "controls/WMBitmapButton.h"

#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>

WMBitmapButton::WMBitmapButton(QWidget *owner, const QRect &geometry)
    : QAbstractButton(owner)
{
    setObjectName(QStringLiteral("WMBitmapButton"));
    if (geometry.isValid())
        setGeometry(geometry);
}

WMBitmapButton::~WMBitmapButton() = default;

void WMBitmapButton::SetState(bool pushed)
{
    if (!lTwoState) {
        lDown = pushed;
    } else if (pushed && !lDown) {
        lInState = true;
        lDown = true;
    } else if (!pushed && lInState) {
        lInState = false; // the release of the latching press
    } else if (!pushed) {
        lDown = false;
    }
    update();
}

void WMBitmapButton::Destroy()
{
    hBitmapUp = QPixmap();
    hBitmapDown = QPixmap();
    update();
}

QSize WMBitmapButton::sizeHint() const
{
    const QPixmap &face = hBitmapUp.isNull() ? hBitmapDown : hBitmapUp;
    if (face.isNull())
        return QSize(16, 16);
    return face.deviceIndependentSize().toSize();
}

bool WMBitmapButton::event(QEvent *event)
{
    // The platform button pushes and releases itself on the mouse, the space
    // bar, a lost focus or a pointer that leaves it while held; every change
    // of that state becomes one SetState.
    const bool wasDown = isDown();
    const QPointer<WMBitmapButton> alive(this); // a deferred delete ends the button here
    const bool handled = QAbstractButton::event(event);
    if (alive && isDown() != wasDown)
        SetState(isDown());
    return handled;
}

void WMBitmapButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPixmap face = lDown ? hBitmapDown : hBitmapUp;
    if (face.isNull())
        return;
    // A disabled button must not look ready to be clicked: its picture is
    // drawn in the style's disabled look.
    if (!isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        face = style()->generatedIconPixmap(QIcon::Disabled, face, &option);
    }
    // Unscaled, from the top-left corner, as the picture was drawn for it.
    painter.drawPixmap(QPoint(0, 0), face);
}
