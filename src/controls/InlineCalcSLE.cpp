#include "controls/InlineCalcSLE.h"

#include "controls/CalculatorEngine.h"
#include "controls/SLEButton.h"
#include "runtime/NumberPicture.h"

#include <QKeyEvent>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInlineCalc, "vesk.controls.inlinecalc", QtWarningMsg)

namespace {
// Reads the edit's formatted text (or a raw running result) as a number.
const QString kReadingPicture = QStringLiteral("999999999999999999.999999");
} // namespace

// The calculator arithmetic with the edit's text as its display.
class InlineCalcSLE::Engine : public CalculatorEngine
{
public:
    explicit Engine(InlineCalcSLE *edit)
        : m_edit(edit)
    {
    }

    QString displayText() const override { return m_edit->CurrentText(); }
    void setDisplayText(const QString &text) override { m_edit->setTextValue(text); }
    void setTyping(bool typing) { lTyping = typing; }

    void BClear() override
    {
        InitCalc();
        m_edit->setValue(0);
        lTyping = false;
    }

protected:
    // The edit keeps its text when the calculator starts afresh.
    void resetDisplay() override { }

    // Emptied, a number edit shows the field's zero, ready for the digit
    // that starts the new number.
    void clearDisplay() override
    {
        const QString zero = m_edit->SetField(QString(), 1);
        m_edit->setTextValue(zero);
        const qsizetype separator = zero.indexOf(NumberPicture::kDecimalSeparator);
        m_edit->setCursorPosition(int(separator >= 0 ? separator : zero.size()));
    }

    double textToNumber(const QString &text) const override
    {
        return NumberPicture::toNumber(text, kReadingPicture);
    }

    void operationStarting(const QString &op) override
    {
        qCDebug(lcInlineCalc).noquote()
            << QStringLiteral("IN DOOperation. The passed operation IS ") + op;
    }

    void equals() override
    {
        const bool fromStageOne = nStage == 1;
        nOperand2 = StringToFloat(displayText());
        nResult = twoOperandResult();
        const QString s = FloatToString(nResult);
        const QString shown = m_edit->SetField(s, 1);
        if (lError || shown.contains(QLatin1Char('*'))) {
            // No number the field could show: the edit keeps what it had.
            m_edit->InvalidAction();
        } else {
            m_edit->putNumericText(shown, int(m_edit->cursorPosition()));
            m_edit->setValueChanged(true);
            emit m_edit->valueEdited();
        }
        if (fromStageOne)
            nOperand1 = StringToFloat(displayText());
        lTyping = true; // the result stays and further digits edit it
        nStage = 1;
    }

    void operationDone(const QString &op, bool stoppedByError) override
    {
        if (stoppedByError)
            return;
        if (op != QLatin1String("="))
            m_edit->lEnterDone = false;
        static const QStringList caretBeforeSeparator = { QStringLiteral("+"), QStringLiteral("/"),
            QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("="), QStringLiteral("C") };
        if (caretBeforeSeparator.contains(op)) {
            // After the key has been handled.
            QMetaObject::invokeMethod(
                m_edit,
                [edit = m_edit] {
                    const QString t = edit->CurrentText();
                    const qsizetype separator = t.indexOf(NumberPicture::kDecimalSeparator);
                    edit->setCursorPosition(int(separator >= 0 ? separator : t.size()));
                },
                Qt::QueuedConnection);
        }
        m_edit->lCalcUsed = true;
    }

private:
    InlineCalcSLE *m_edit;
};

InlineCalcSLE::InlineCalcSLE(QWidget *owner, const QRect &geometry)
    : CalcSLE(owner, geometry)
    , m_calc(std::make_unique<Engine>(this))
{
    setObjectName(QStringLiteral("InlineCalcSLE"));
    lSkipEnter = false;
    symMethod = "ShowCalc";
    m_calc->InitCalc();
}

InlineCalcSLE::~InlineCalcSLE() = default;

const CalculatorEngine &InlineCalcSLE::calculator() const
{
    return *m_calc;
}

QString InlineCalcSLE::sExport() const
{
    return m_calc->sExport;
}

void InlineCalcSLE::DoOperation(const QString &op)
{
    // A read-only edit is never changed by the calculator.
    if (!calculatorApplies())
        return;
    m_calc->DoOperation(op);
}

void InlineCalcSLE::AutoClear()
{
    m_calc->AutoClear();
}

void InlineCalcSLE::BClear()
{
    m_calc->BClear();
}

QString InlineCalcSLE::FloatToString(double value)
{
    return m_calc->FloatToString(value);
}

double InlineCalcSLE::MyDiv(double x, double y)
{
    return m_calc->MyDiv(x, y);
}

double InlineCalcSLE::StringToFloat(const QString &text)
{
    return m_calc->StringToFloat(text);
}

void InlineCalcSLE::InitCalc()
{
    m_calc->InitCalc();
}

int InlineCalcSLE::ProcessEnter()
{
    if (!lEnterDone && lCalcUsed && calculatorApplies()) {
        DoOperation(QStringLiteral("="));
        lEnterDone = true;
        return 1; // the focus stays
    }
    lEnterDone = false;
    return CalcSLE::ProcessEnter();
}

void InlineCalcSLE::keyPressEvent(QKeyEvent *event)
{
    const bool command
        = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = event->text();
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool typed = backspace || (!text.isEmpty() && text.at(0).isPrint());
    if (!calculatorApplies() || command || !typed) {
        CalcSLE::keyPressEvent(event);
        return;
    }
    // Typing over a selection, or after a result, starts a new number.
    if (hasSelectedText())
        m_calc->setTyping(false);
    m_calc->AutoClear();
    const QChar ch = backspace ? QLatin1Char('\b') : text.at(0);
    if (backspace || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.')
        || ch == QLatin1Char(',')) {
        // A comma is the decimal key as the point is; the numeric entry takes both.
        DoOperation(ch == QLatin1Char(',') ? QStringLiteral(".") : QString(ch));
        CalcSLE::keyPressEvent(event); // typed by the numeric entry
        return;
    }
    if (QStringLiteral("cC+*-/=^").contains(ch))
        DoOperation(QString(ch));
    event->accept(); // never typed: no sign
}

void InlineCalcSLE::focusChanged()
{
    lEnterDone = false;
    if (FocusSelect() == 0)
        m_calc->setTyping(false); // the first character replaces the text
    lCalcUsed = false;
}

void InlineCalcSLE::focusInEvent(QFocusEvent *event)
{
    CalcSLE::focusInEvent(event);
    focusChanged();
}

void InlineCalcSLE::focusOutEvent(QFocusEvent *event)
{
    CalcSLE::focusOutEvent(event);
    focusChanged();
}

PBInlineCalcSLE::PBInlineCalcSLE(QWidget *owner, const QRect &geometry)
    : InlineCalcSLE(owner, geometry)
{
    setObjectName(QStringLiteral("PBInlineCalcSLE"));
    attachButton(SLEButton::attachTo(this, SLEButton::kCalculatorFit));
}
