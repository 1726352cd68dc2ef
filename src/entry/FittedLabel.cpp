/*
 * Draws a label's plain text inside its fixed box, shrinking the font only when needed: paintEvent
 * asks shownFit, which hands the text, font() and textRoom to the static fit, and paints with the
 * font fit returns, so the widget's own font is never changed.
 */
#include "entry/FittedLabel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Below this the text would no longer be read comfortably; it is drawn at
// this size even if it still overflows.
constexpr qreal kSmallestPoints = 6;

bool fitsOneLine(const QString &text, const QFont &font, const QSize &room)
{
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

bool fitsWrapped(const QString &text, const QFont &font, const QSize &room)
{
    const QFontMetricsF metrics(font);
    // The very tall rectangle lets the wrap take every line it needs, so the height compared with
    // the room is the real wrapped height.
    const QRectF needed
        = metrics.boundingRect(QRectF(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

} // namespace

FittedLabel::FittedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

FittedLabel::Fit FittedLabel::fit(const QString &text, const QFont &font, const QSize &room)
{
    QFont candidate = font;
    for (;;) {
        if (fitsOneLine(text, candidate, room))
            return { candidate, Qt::TextSingleLine };
        if (fitsWrapped(text, candidate, room))
            return { candidate, Qt::TextWordWrap };
        // Each round tries one line, then wrapping, then half a point less: from 8 pt it tries 8,
        // 7.5, 7, 6.5 and 6, then, as 5.5 is below the floor, returns 6 pt wrapped even if it
        // overflows.
        const qreal points = candidate.pointSizeF();
        if (points > 0) {
            if (points - 0.5 < kSmallestPoints)
                return { candidate, Qt::TextWordWrap };
            candidate.setPointSizeF(points - 0.5);
        } else {
            // A font set in pixels has no point size and steps down one pixel at a time, stopping
            // at 8.
            if (candidate.pixelSize() <= 8)
                return { candidate, Qt::TextWordWrap };
            candidate.setPixelSize(candidate.pixelSize() - 1);
        }
    }
}

QRect FittedLabel::textRoom() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

FittedLabel::Fit FittedLabel::shownFit() const
{
    return fit(text(), font(), textRoom().size());
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const Fit shown = shownFit();
    painter.setFont(shown.font);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(textRoom(), int(alignment()) | shown.flags, text());
}
