#pragma once

#include <QPushButton>

// A push button that shows its picture with its text under it, as the large
// picture buttons of the statistics dialog do.
class ImageTextButton : public QPushButton
{
    Q_OBJECT

public:
    ImageTextButton(const QIcon &icon, const QString &text, QWidget *parent);

    // A dialog's picture button as the dialogs lay them out: named name, read
    // out by its text, with a 32-pixel picture, at geometry, and with the
    // tool tip tip when there is one.
    static ImageTextButton *create(QWidget *parent, const char *name, const QString &text,
        const QIcon &icon, const QRect &geometry, const QString &tip = QString());

protected:
    void paintEvent(QPaintEvent *event) override;
};
