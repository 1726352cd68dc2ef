#pragma once

#include <QValidator>

class QLineEdit;

// What an edit where a number is typed takes: an optional minus in front,
// digits, one decimal mark and at most `decimals` decimals, `length`
// characters in all. A comma is the decimal mark as the point is (an Italian
// types "2,5" by habit, a German keypad's decimal key types ","): it is put
// in the text as the point, so the edit shows the number that will be read.
// A text that does not fit, a second mark included, is refused whole, the way
// the edit refuses a letter: a keystroke or a paste either goes in entire or
// leaves the text as it was, so no digit ever closes up around a dropped
// character ("2,5" never becomes "25"). Blanks and line ends around a
// pasted number are left out (a spreadsheet cell is copied with its line
// end); a blank inside it, and every typed blank, is refused as a letter is.
class NumberValidator : public QValidator
{
public:
    // length and decimals below 0 set no limit; with decimals 0 the edit takes
    // whole numbers only.
    NumberValidator(int length, int decimals, bool signAllowed, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    // A plain line edit that takes a number by this rule and plays
    // refusalSound on every keystroke or paste it refuses, so that a refusal
    // is never silent. A paste is what comes through the paste keys, the
    // edit's context menu, a drop or the middle button: the context menu is
    // the standard one, rebuilt here so that its Paste pastes as the keys do.
    // The edit is made here, never handed in, because an edit of a class of
    // its own (rightSLE, CalcSLE) has a context menu of its own, which this
    // would replace.
    static QLineEdit *createEdit(
        QWidget *parent, int length, int decimals, bool signAllowed, void (*refusalSound)());
    // The same for a grid's cell, whose reader judges the whole text when it
    // is done: only the decimal mark and blanks are looked at as typed, a
    // comma put in as the point, a second mark and a typed blank refused, and
    // blanks around a pasted number left out.
    static QLineEdit *createCellEdit(QWidget *parent, void (*refusalSound)());
    // For an edit of a class of its own that reads its keys itself (the
    // calculator's display): only the decimal mark is looked at, typed or
    // pasted, a comma put in as the point and a second mark refused. Its
    // context menu and its paste stay its own.
    static void attachDecimalMark(QLineEdit *edit, void (*refusalSound)());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What is looked at as it comes: the whole number, or only the decimal
    // mark and blanks (a grid's cell), or only the decimal mark.
    enum class Rule { Number, MarkAndBlanks, MarkOnly };

    NumberValidator(Rule rule, QObject *parent);
    static void install(QLineEdit *edit, NumberValidator *validator, void (*refusalSound)());
    // install, and every way a paste comes in read as a paste.
    static QLineEdit *installWithPastes(
        QLineEdit *edit, NumberValidator *validator, void (*refusalSound)());
    // Hands event to the edit with the text it brings read as pasted.
    bool deliverPasted(QObject *edit, QEvent *event);
    void showContextMenu(QLineEdit *edit, const QPoint &globalPos);

    int m_length = -1;
    int m_decimals = -1;
    bool m_signAllowed = true;
    Rule m_rule = Rule::Number;
    bool m_pasting = false;
};
