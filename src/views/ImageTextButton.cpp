/*
 * A push button that draws its icon above its text. The style paints only the bevel. The picture
 * is centred in the space left over once a line of text is reserved at the foot, and the focus
 * frame is drawn last. create() names the button, sets its accessible name, an optional tooltip, a
 * 32-pixel icon and its geometry.
 */
#include "views/ImageTextButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

ImageTextButton::ImageTextButton(const QIcon &icon, const QString &text, QWidget *parent)
    : QPushButton(icon, text, parent)
{
}

ImageTextButton *ImageTextButton::create(QWidget *parent, const char *name, const QString &text,
    const QIcon &icon, const QRect &geometry, const QString &tip)
{
    auto *button = new ImageTextButton(icon, text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(text);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    // This size caps the pixmap that paintEvent asks for.
    button->setIconSize(QSize(32, 32));
    button->setGeometry(geometry);
    return button;
}

void ImageTextButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // The picture fills what the text line leaves; the text sits at the foot.
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int textHeight = fontMetrics().height();
    // For example, with a 60x40 contents box and a 13-pixel font, the picture gets the top 60x27.
    // The pixmap is requested at 32x27, and the text fills the last 13 rows.
    const QRect pictureArea(area.left(), area.top(), area.width(), area.height() - textHeight);
    const QRect textArea(area.left(), area.bottom() - textHeight + 1, area.width(), textHeight);
    // A disabled button shows the icon's greyed mode, and drawItemText greys the text to match.
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap picture
        = icon().pixmap(iconSize().boundedTo(pictureArea.size()), devicePixelRatio(), mode);
    painter.drawItemPixmap(pictureArea, Qt::AlignCenter, picture);
    painter.drawItemText(
        textArea, Qt::AlignCenter, palette(), isEnabled(), text(), QPalette::ButtonText);

    // Drawn only while the button has focus.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
