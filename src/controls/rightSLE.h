#pragma once

#include <QByteArray>
#include <QDate>
#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <memory>

class FieldSpec;
class QAbstractButton;
class QMenu;

// The program's single-line edit. Its field rule decides how it behaves:
// - a date rule ("D"): the text follows the picture "  /  /    "; keypad +/-
//   step one day; a double click or Ctrl+Enter opens the calendar popup and
//   the chosen day becomes the value; the context menu adds "&Today" and
//   "&Calendar..."; a text that is not a date is refused with a beep when
//   the user leaves the edit or presses Enter; the whole date stays in view,
//   in a smaller size of the dialog's font when that one is too wide;
// - a numeric rule ("N", or a text rule whose picture holds "99:99"): every
//   key goes through ProcessNum, the right-aligned numeric entry;
// - any other rule (a formula, plain text): the usual line edit.
// Enter moves the focus to the next field; the edit handles Ctrl+X, C, V, Z
// itself; an attached button follows the edit's state.
//
// The operations keep their names and order (ZeroPad .. RSLEPaste): the
// edits built on this one override them.
class rightSLE : public QLineEdit
{
    Q_OBJECT

public:
    explicit rightSLE(QWidget *owner = nullptr);
    ~rightSLE() override;

    // The field rule; the edit's own picture, when set, wins over the rule's.
    void setFieldSpec(std::shared_ptr<FieldSpec> spec);
    FieldSpec *fieldSpec() const { return m_fieldSpec.get(); }
    void setPicture(const QString &picture);
    QString picture() const;
    // The rule's type letter, or 0 without a rule.
    char valType() const;
    bool isDateEdit() const { return valType() == 'D'; }
    bool isNumericEdit() const;

    // The text as shown ("  /  /    " for an empty date).
    QString TextValue() const;
    void setTextValue(const QString &text);
    QString CurrentText() const { return TextValue(); }
    // The value read from the text: a QDate for a date edit (null when the
    // text is no date), a number for a numeric edit (none, an invalid
    // variant, when a comma stands as a second decimal mark), else the text.
    virtual QVariant Value() const;
    void setValue(const QVariant &value);
    QDate dateValue() const;
    void setDateValue(const QDate &date);
    // Set when the value was changed through the edit's own actions (the
    // calendar, the today command); the dialog may clear it.
    bool ValueChanged() const { return m_valueChanged; }
    void setValueChanged(bool changed) { m_valueChanged = changed; }

    // How the caret is placed when the edit gets the focus: 0 select all,
    // 1 select the text, 2 first input position (default), 3 and 4 the end.
    int FocusSelect() const { return m_focusSelect; }
    void setFocusSelect(int mode) { m_focusSelect = mode; }

    // 1 ZeroPad .. 14 RSLEPaste.
    virtual QString ZeroPad() const;
    virtual QAbstractButton *PB() const;
    // The three property writes ignore a value that is not a logical.
    virtual bool ObeyFocus(const QVariant &value);
    virtual bool ProcessEnterKey(const QVariant &value);
    virtual bool DoubleAsToday(const QVariant &value);
    // The right-aligned numeric entry of one key: a character, Backspace,
    // Delete, Home, End, Left or Right.
    virtual void ProcessNum(QKeyEvent *event);
    // The edited text back as the field shows its number: the characters of
    // cStripChars dropped, times sign (a time "12:30" keeps no sign).
    virtual QString SetField(const QString &text, int sign);
    // The refusal of a key: a simple beep.
    virtual void InvalidAction();
    // Opens the popup calculator on the edit's value and takes its result.
    Q_INVOKABLE virtual void ShowCalc();
    Q_INVOKABLE virtual void ShowCalendar();
    // Enter: the focus goes to the next field (nDirection 1), the previous
    // one (2), or stays (anything else). Answers 1.
    virtual int ProcessEnter();
    // Keypad plus and minus on a date: one day later or earlier.
    virtual void CalKeyDown(QKeyEvent *event);
    // Moves a popup that is about to be shown beside the edit.
    virtual void SetOrigin(QWidget *popup);
    // A paste into a number, replayed as typing after the current key (a
    // comma is the decimal mark, a text with two marks beeps and changes
    // nothing); false without text on the clipboard.
    virtual bool RSLEPaste();

    // The attached button follows the edit.
    void Enable();
    void Disable(); // also read-only, so that ShowPB keeps it disabled
    void Show();
    void Hide();
    void Destroy();
    void ShowPB();
    bool ReadOnly(bool readOnly);

    // The commands of a date edit's context menu.
    static constexpr int kCommandToday = 22580;
    static constexpr int kCommandCalendar = 22581;
    // Runs one of them; false when the edit is no date edit or the id is
    // not one of them.
    virtual bool ContextCommand(int commandId);

    // Settings other classes read and write by name.
    bool lAlignCalendarLeft = true;
    // 1 Sunday, 2 Monday; 99 until the locale is asked when the calendar
    // first opens.
    unsigned FirstDayOfTheWeek = 99;
    int nDirection = 1;
    // The method of this edit that a double click, Ctrl+Enter and the
    // attached button run.
    QByteArray symMethod = "ShowCalendar";
    bool lSendFromButton = false;
    bool lRememberPosition = false;

signals:
    // The value changed through one of the edit's own actions (a day step,
    // the calendar, today's date, a typed date accepted on leaving).
    void valueEdited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    void attachButton(QAbstractButton *button);
    bool hasMethod(const QByteArray &name) const;
    void runMethod(const QByteArray &name);
    // What a double click (and Ctrl+Enter) does for this kind of edit; false
    // when it leaves the click to the line edit.
    virtual bool doubleClickAction();
    // The number as the field shows it.
    QString formatNumber(double value) const;
    // A pasted or dropped text typed into a number after the current event,
    // over the selection: a comma is the decimal mark, and a text with two
    // marks beeps and changes nothing.
    void typeNumericText(const QString &text);
    // Writes a text the numeric entry built, as one undoable user edit, and
    // puts the caret.
    void putNumericText(const QString &text, int caret);
    // Writes a date the edit produced itself (never typed).
    void putDate(const QDate &date);
    // Checks a typed date: a blank or valid text is accepted (and shown in
    // full), anything else is refused with a beep and the last accepted
    // text comes back. False when refused.
    bool acceptTypedDate();
    // Nothing typed in the date picture.
    bool isBlankDate() const;

    QPointer<QAbstractButton> oPB;
    bool lNegativePending = false;
    bool lSelectAll = false;
    bool lObeyFocus = false;
    bool lSkipEnter = false;
    bool lClipboardKeys = true;
    QString cStripChars;
    bool lDoubleAsToday = false;
    int nSavedCaret = -1;

private:
    // The steps of the numeric entry for one key: a typed character, or a
    // virtual key code (Backspace 8, End 35, Home 36, Left 37, Right 39,
    // Delete 46).
    void applyNumericKey(bool isChar, int key);
    // Ctrl+X in a number: the selection to the clipboard, the rest shown as
    // the field's number.
    void numericCut();
    // The context menu of a writable number.
    QMenu *numericContextMenu();
    void applyPicture();
    bool valueIsEmpty() const;
    void placeCaretOnFocus();
    // A date edit shows its whole date: when the font the dialog chose is
    // too wide for the edit, the edit writes in a smaller size of it.
    void fitDateFont();
    int textRoom() const;

    std::shared_ptr<FieldSpec> m_fieldSpec;
    QString m_picture;
    int m_focusSelect = 2;
    bool m_valueChanged = false;
    bool m_userEditing = false;
    QString m_acceptedText;
    QFont m_chosenFont; // the font as the dialog set it, before any fitting
    bool m_fittingFont = false;
};
