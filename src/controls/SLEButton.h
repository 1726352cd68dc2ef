#pragma once

#include "controls/WMBitmapButton.h"

#include <QEvent>
#include <QPointer>

class rightSLE;

// The small picture button at the right end of an edit (calendar, folder,
// calculator, magnifier). A click on it makes the edit run its button action
// by posting the edit nMessage, a double click at the edit's corner unless
// changed: the edit has one entry point for both, and its action (usually a
// modal dialog) starts only once the button has finished with the click.
//
// The button belongs to its edit: it sits beside it on the edit's owner,
// follows it when it moves, is resized, changes owner, shows, hides, is
// disabled or made read-only, and goes away with it. It takes no keyboard
// focus (the keyboard reaches the action through the edit itself); an
// assistive tool's press action runs the same action as a mouse click.
class SLEButton : public WMBitmapButton
{
    Q_OBJECT

public:
    // How a button fits its edit: button width, its left edge counted from
    // the edit's right end, how much the edit is narrowed, its pictures and
    // the name a screen reader gives it.
    struct Fit
    {
        int width;
        int fromRight;
        int narrowBy;
        const char *up;
        const char *down;
        const char *accessibleName;
    };
    // The calendar button covers the edit's last pixel column.
    static constexpr Fit kCalendarFit { 26, 26, 25, "IBM_CALUP", "IBM_CALDN", "Calendario" };
    // So does the folder button of the file and folder edits.
    static constexpr Fit kFolderFit { 22, 22, 21, "IBM_FOLDUP", "IBM_FOLDDN", "Sfoglia" };
    // The calculator and magnifier buttons leave a 2-pixel gap after the edit
    // and reach 2 pixels beyond the edit's former right end.
    static constexpr Fit kCalculatorFit { 30, 28, 30, "CALCUP", "CALCDN", "Calcolatrice" };
    static constexpr Fit kSearchFit { 30, 28, 30, "IBM_MAGNIFUP", "IBM_MAGNIFDN", "Cerca" };

    // Creates the button of the fit beside the edit, on the edit's owner,
    // with its pictures, and narrows the edit. The edit keeps the result as
    // its attached button and calls its ShowPB once it is ready.
    static SLEButton *attachTo(rightSLE *edit, const Fit &fit);

    SLEButton(QWidget *owner, const QRect &geometry, rightSLE *edit);
    ~SLEButton() override;

    // The edit the button serves; the edit owns the button.
    QPointer<rightSLE> oEdit;
    // The left mouse button went down on this button and has not come up.
    bool lPressed = false;
    // What a click posts to the edit.
    QEvent::Type nMessage = QEvent::MouseButtonDblClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void postToEdit();
    // Back beside the edit after it moved, was resized or changed owner.
    void followEdit();
    void followEditState();

    Fit m_fit { 0, 0, 0, nullptr, nullptr, nullptr };
};
