/*
 * Shows a modal, fixed-size calculator dialog whose display, 28 keys and two exit buttons are laid
 * out in dialog units, the keys built from one table. The dialog is itself the CalculatorEngine:
 * each key calls an engine member through a member pointer, or BDigit for digits, and characters
 * and operators typed in the display reach AutoClear and DoOperation. EditChange reshapes the
 * display text on every change. SAVE/EXIT leaves the result in sExport and accepts, QUIT rejects,
 * and run shows the dialog with exec unless a runner is installed for all instances.
 */
#include "controls/PopupCalc.h"

#include "controls/CalcSingleLineEdit.h"
#include "controls/Icons.h"
#include "gui/DialogStyle.h"
#include "gui/DialogUnits.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {
// The calculator's own pale green, unlike the program's teal dialogs.
const QColor kCalculatorGreen(190, 220, 190);

// One runner shared by every PopupCalc, created empty on first use; while it is empty, run falls
// back to exec.
PopupCalc::Runner &runnerInForce()
{
    static PopupCalc::Runner runner;
    return runner;
}

// One key: object name, caption, spoken name, geometry in dialog units and the engine member it
// calls; digit keys leave press null and go to BDigit by their caption.
struct KeyLayout
{
    const char *name;
    const char *caption;
    const char *spoken; // what a screen reader says for a symbol
    int x, y, width, height;
    void (CalculatorEngine::*press)();
};

// The 28 calculator keys, in tab order, in dialog units.
const KeyLayout kKeys[] = {
    { "B7", "7", "7", 6, 80, 20, 18, nullptr },
    { "B8", "8", "8", 33, 80, 20, 18, nullptr },
    { "B9", "9", "9", 60, 80, 20, 18, nullptr },
    { "B4", "4", "4", 6, 104, 20, 19, nullptr },
    { "B5", "5", "5", 33, 104, 20, 19, nullptr },
    { "B6", "6", "6", 59, 104, 20, 19, nullptr },
    { "B1", "1", "1", 6, 129, 20, 18, nullptr },
    { "B2", "2", "2", 33, 129, 20, 18, nullptr },
    { "B3", "3", "3", 60, 129, 20, 18, nullptr },
    { "B0", "0", "0", 6, 153, 47, 19, nullptr },
    { "BDot", ".", "Point", 60, 153, 20, 19, &CalculatorEngine::BDot },
    { "BPower", "^", "Power", 6, 61, 20, 12, &CalculatorEngine::BPower },
    { "BPercent", "%", "Percent", 33, 61, 20, 12, &CalculatorEngine::BPercent },
    { "BPlusMinus", "+/-", "Change sign", 60, 61, 20, 12, &CalculatorEngine::BPlusMinus },
    { "BSquareRoot", "Sq", "Square root", 86, 61, 20, 12, &CalculatorEngine::BSquareRoot },
    { "BInvert", "1/x", "Reciprocal", 113, 61, 20, 12, &CalculatorEngine::BInvert },
    { "BTimes", "x", "Times", 86, 80, 20, 18, &CalculatorEngine::BTimes },
    { "BDivide", "/", "Divided by", 86, 104, 20, 19, &CalculatorEngine::BDivide },
    { "BMinus", "-", "Minus", 86, 129, 20, 18, &CalculatorEngine::BMinus },
    { "BPlus", "+", "Plus", 86, 153, 20, 19, &CalculatorEngine::BPlus },
    { "BMemRecall", "MR", "Memory recall", 6, 43, 20, 12, &CalculatorEngine::BMemRecall },
    { "BMemPlus", "M+", "Memory plus", 33, 43, 20, 12, &CalculatorEngine::BMemPlus },
    { "BMemMinus", "M-", "Memory minus", 60, 43, 20, 12, &CalculatorEngine::BMemMinus },
    { "BMemTimes", "Mx", "Memory times", 86, 43, 20, 12, &CalculatorEngine::BMemTimes },
    { "BMemClear", "MC", "Memory clear", 113, 43, 20, 12, &CalculatorEngine::BMemClear },
    { "BClearEntry", "CE", "Clear entry", 113, 80, 20, 18, &CalculatorEngine::BClearEntry },
    { "BClear", "C", "Clear", 113, 104, 20, 19, &CalculatorEngine::BClear },
    { "BEquals", "=", "Equals", 113, 129, 20, 43, &CalculatorEngine::BEquals },
};
} // namespace

PopupCalc::PopupCalc(QWidget *owner, const QVariant &cStartValue)
    : QDialog(owner,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("_PopUpCalc"));
    setWindowTitle(QStringLiteral("Calculator"));
    setWindowIcon(PopupCalcIco().icon());
    setModal(true);
    setFixedSize(DialogUnits::x(139), DialogUnits::y(201));
    setFont(DialogStyle::dialogFont());
    QPalette background = palette();
    background.setColor(QPalette::Window, kCalculatorGreen);
    setPalette(background);
    setAutoFillBackground(true);
    // The controls must exist before InitCalc and the start value touch the display, and the
    // textChanged link is already live, so the start text also passes through EditChange.
    buildControls();

    nMemory = 0;
    InitCalc();
    // An invalid or empty-string start value leaves the display as InitCalc left it; a string is
    // parsed with StringToFloat and rewritten with FloatToString, and any other type sets lError
    // and shows Error.
    if (cStartValue.isValid()
        && !(cStartValue.typeId() == QMetaType::QString && cStartValue.toString().isEmpty())) {
        if (cStartValue.typeId() == QMetaType::QString) {
            setDisplayText(FloatToString(StringToFloat(cStartValue.toString())));
        } else {
            lError = true;
            setDisplayText(QStringLiteral("Error"));
        }
    }
    // The start text counts as typed (InitCalc left typing on): a digit key
    // appends to it.
}

PopupCalc::~PopupCalc() = default;

void PopupCalc::buildControls()
{
    m_display = new CalcSingleLineEdit(this);
    m_display->setObjectName(QStringLiteral("DisplayZ"));
    m_display->setAccessibleName(QStringLiteral("Calculator display"));
    m_display->setGeometry(DialogUnits::rect(6, 6, 127, 18));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFont(DialogStyle::font(DialogStyle::Face::SansSerif, 10));
    QPalette text = m_display->palette();
    text.setColor(QPalette::Text, Qt::black);
    m_display->setPalette(text);
    connect(m_display, &QLineEdit::textChanged, this, [this] { EditChange(); });
    connect(m_display, &CalcSingleLineEdit::characterTyped, this, &PopupCalc::typedCharacter);
    connect(m_display, &CalcSingleLineEdit::operationTyped, this, &PopupCalc::typedOperation);

    auto *saveExit = new QPushButton(QStringLiteral("SAVE/EXIT"), this);
    saveExit->setObjectName(QStringLiteral("SaveExitButton"));
    saveExit->setGeometry(DialogUnits::rect(80, 177, 53, 18));
    connect(saveExit, &QPushButton::clicked, this, &PopupCalc::SaveExitButton);
    auto *quit = new QPushButton(QStringLiteral("QUIT"), this);
    quit->setObjectName(QStringLiteral("QuitButton"));
    quit->setGeometry(DialogUnits::rect(6, 177, 54, 18));
    connect(quit, &QPushButton::clicked, this, &PopupCalc::QuitButton);

    // The keys' serif face is the calculator's alone.
    QFont keyFont(QStringLiteral("Times New Roman"), 10);
    keyFont.setBold(true);
    for (const KeyLayout &key : kKeys) {
        auto *b = new QPushButton(QString::fromLatin1(key.caption), this);
        b->setObjectName(QString::fromLatin1(key.name));
        b->setAccessibleName(QString::fromLatin1(key.spoken));
        b->setGeometry(DialogUnits::rect(key.x, key.y, key.width, key.height));
        b->setFont(keyFont);
        // Enter stays "=" in the display; a key is pressed by click or Space.
        b->setAutoDefault(false);
        const auto press = key.press;
        // Only digit keys use this: "7" gives 7; other captions give -1, never read because their
        // press is set.
        const int digit = QChar::fromLatin1(key.caption[0]).digitValue();
        connect(b, &QPushButton::clicked, this, [this, press, digit] {
            if (press)
                (this->*press)();
            else
                BDigit(digit);
        });
    }
    // The two exit buttons likewise must not take Enter from the display.
    saveExit->setAutoDefault(false);
    quit->setAutoDefault(false);

    m_memText = new QLabel(QStringLiteral("Memory Contents"), this);
    m_memText->setObjectName(QStringLiteral("MemText"));
    m_memText->setGeometry(DialogUnits::rect(40, 28, 94, 11));
    m_memText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QPushButton *PopupCalc::button(const QString &name) const
{
    // Looks only at direct children by object name, such as "B7" or "BEquals"; gives null when
    // none matches.
    return findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly);
}

void PopupCalc::run()
{
    // An installed runner receives the dialog in place of exec.
    if (runnerInForce())
        runnerInForce()(*this);
    else
        exec();
}

PopupCalc::Runner PopupCalc::installRunner(Runner runner)
{
    // Swaps in the new runner and hands back the one it replaces, so a caller can restore it; an
    // empty runner brings back exec.
    return std::exchange(runnerInForce(), std::move(runner));
}

void PopupCalc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refocus();
    // Once the dialog has given its first control the focus (which selects
    // an edit's whole text): the caret goes to the end, so that the start
    // number counts as typed.
    QMetaObject::invokeMethod(
        this, [this] { refocus(); }, Qt::QueuedConnection);
}

QString PopupCalc::displayText() const
{
    return m_display->text();
}

void PopupCalc::setDisplayText(const QString &text)
{
    m_display->setText(text);
}

QString PopupCalc::memoryText() const
{
    return m_memText->text();
}

void PopupCalc::setMemoryText(const QString &text)
{
    m_memText->setText(text);
}

void PopupCalc::refocus()
{
    m_display->setFocus(Qt::OtherFocusReason);
    m_display->deselect();
    // Deselecting before moving the caret to the end makes the next digit append to the number
    // instead of replacing selected text.
    m_display->setCursorPosition(int(m_display->text().size()));
}

void PopupCalc::focusDisplay()
{
    m_display->setFocus(Qt::OtherFocusReason);
}

void PopupCalc::typedCharacter(QChar)
{
    AutoClear();
}

void PopupCalc::typedOperation(QChar ch)
{
    // Enter typed in the display arrives as a carriage return and counts as "=".
    DoOperation(ch == QLatin1Char('\r') ? QStringLiteral("=") : QString(ch));
}

void PopupCalc::EditChange()
{
    // Each rewrite of the text runs these rules again on the new text. The
    // display's validator has already made a comma the point and refused a
    // second mark, so the text holds one point at most.
    const QString t = m_display->text();
    // ".5" becomes "0.5", and that setText runs EditChange again on the new text, matching neither
    // rule, before DoOperation is called; the zero rule drops one zero per pass, so "0007" becomes
    // "007" and then "07".
    if (t.startsWith(QLatin1Char('.'))) {
        m_display->setText(QLatin1Char('0') + t);
        DoOperation(QString());
    } else if (t.startsWith(QLatin1String("00"))) {
        m_display->setText(t.mid(1));
    }
}

void PopupCalc::SaveExitButton()
{
    // When a two-operand operator is set and nStage is 2, "=" is applied first, so sExport
    // receives the display after that evaluation.
    if (isTwoOperandOperator(sOperator) && nStage == 2)
        DoOperation(QStringLiteral("="));
    sExport = displayText();
    accept();
}

void PopupCalc::QuitButton()
{
    // Rejects without setting sExport.
    reject();
}
