#pragma once

#include <QPushButton>

// A push button that shows its picture with its text under it, as the large
// picture buttons of the statistics dialog do.
class ImageTextButton : public QPushButton
{
    Q_OBJECT

public:
    ImageTextButton(const QIcon &icon, const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
