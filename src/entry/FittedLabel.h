#pragma once

#include <QFont>
#include <QLabel>

// A caption that is always read whole inside its fixed box. The dialogs keep
// the sizes and fonts they were drawn with, but on a desktop whose fonts run
// wider a caption may not fit on one line: it then breaks at its blanks when
// the lines fit the box's height, and only when even that fails is it drawn
// in a smaller size of the same font. font() stays the font the dialog set.
class FittedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FittedLabel(const QString &text, QWidget *parent = nullptr);

    // How a text is drawn in a room: the font and the drawText flags.
    struct Fit
    {
        QFont font;
        int flags = Qt::TextSingleLine;
    };
    static Fit fit(const QString &text, const QFont &font, const QSize &room);

    // What this label draws now, and the room it has for it.
    Fit shownFit() const;
    QRect textRoom() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
