#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A push button whose whole face is one of two pictures: the up picture while
// the button is released, the down picture while it is pushed. As a latching
// (two-state) button it stays down after one click and comes up after the
// next. The pictures carry their own frames, so the button draws nothing else
// around them: no border, no focus rectangle, no text.
class WMBitmapButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit WMBitmapButton(QWidget *owner = nullptr, const QRect &geometry = {});
    ~WMBitmapButton() override;

    // The pushed state of the button changed: pushed true when the mouse or
    // the space bar pushes it, false when it is released. The face follows it
    // (latching buttons by their own rule) and is repainted whole.
    void SetState(bool pushed);

    // Frees both pictures; the button shows nothing until new ones are set.
    void Destroy();

    QSize sizeHint() const override;

    // The button shows its down picture.
    bool lDown = false;
    // Set by whoever creates the button, which hands the pictures over.
    QPixmap hBitmapUp;
    QPixmap hBitmapDown;
    // Latching mode, switched on by the user of the class.
    bool lTwoState = false;
    // Latching mode only: the press in progress is the one that latched the
    // button down, so its release leaves the button down.
    bool lInState = false;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
