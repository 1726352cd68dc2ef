#pragma once

#include "controls/CalculatorEngine.h"

#include <QDialog>
#include <QVariant>
#include <functional>

class CalcSingleLineEdit;
class QLabel;
class QPushButton;

// The popup calculator: a small modal dialog "Calculator" that a number edit
// opens on its value. Its keys run the calculator arithmetic on the display
// DisplayZ, the memory shows in MemText. SAVE/EXIT completes a pending
// operation and hands the display's text back in sExport; QUIT, Escape and
// the close box leave sExport empty. Every opening starts afresh, memory
// included.
class PopupCalc : public QDialog, public CalculatorEngine
{
    Q_OBJECT

public:
    // cStartValue: a text shown as the first number ("   12.50" shows
    // "12.5"); empty for "0.0"; any other kind of value shows "Error".
    PopupCalc(QWidget *owner, const QVariant &cStartValue);
    ~PopupCalc() override;

    // Runs the dialog modally and returns once it has closed. Tests install a
    // runner that drives it without a blocking event loop; the default runs
    // exec().
    void run();
    using Runner = std::function<void(PopupCalc &)>;
    // An empty runner restores exec(); returns the previous one.
    static Runner installRunner(Runner runner);

    CalcSingleLineEdit *DisplayZ() const { return m_display; }
    QLabel *MemText() const { return m_memText; }
    // The key or exit button of that name ("B7", "BPlus", "SaveExitButton").
    QPushButton *button(const QString &name) const;

    void SaveExitButton();
    void QuitButton();

    // From the display: a character it is about to take as typing, and a
    // character that is a calculator operation (carriage return for Enter).
    void typedCharacter(QChar ch);
    void typedOperation(QChar ch);

    QString displayText() const override;
    void setDisplayText(const QString &text) override;
    QString memoryText() const override;
    void setMemoryText(const QString &text) override;

protected:
    void refocus() override;
    void focusDisplay() override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    // The display's text rules: one point at most, "0" before a leading
    // point, no "00" at the start.
    void EditChange();

    CalcSingleLineEdit *m_display = nullptr;
    QLabel *m_memText = nullptr;
};
