#include "controls/rightSLE.h"

#include "controls/PECalendarModel.h"
#include "controls/PopupPlacement.h"
#include "controls/dlgPECalendar.h"
#include "data/FieldSpec.h"
#include "gui/Beep.h"
#include "gui/ModalDialog.h"
#include "runtime/NumberPicture.h"
#include "runtime/XBaseFunctions.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {
// The picture formatter of a date: two digits, two digits, four digits; an
// empty date shows as "  /  /    ".
const QString kDateMask = QStringLiteral("00/00/0000");

bool isClipboardKey(int key)
{
    return key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_Z;
}

// A character typed without Ctrl: Ctrl with a key is a command (select all,
// a word left) and Escape belongs to the dialog.
bool isTypedCharacter(const QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier)
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool isNumericEditingKey(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_End || key == Qt::Key_Home
        || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Delete;
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}
} // namespace

rightSLE::rightSLE(QWidget *owner)
    : QLineEdit(owner)
{
    // The thousands separator of the program's number format, then the
    // characters a formatted amount may carry.
    cStripChars = NumberPicture::kThousandsSeparator + QStringLiteral("()$ ");
    m_chosenFont = font();
    connect(this, &QLineEdit::textChanged, this, [this](const QString &) {
        // Texts the program writes become the last accepted text; what the
        // user types is only accepted once checked.
        if (!m_userEditing && isDateEdit() && (isBlankDate() || dateValue().isValid()))
            m_acceptedText = TextValue();
    });
}

rightSLE::~rightSLE() = default;

void rightSLE::setFieldSpec(std::shared_ptr<FieldSpec> spec)
{
    m_fieldSpec = std::move(spec);
    applyPicture();
}

void rightSLE::setPicture(const QString &picture)
{
    m_picture = picture;
    applyPicture();
}

QString rightSLE::picture() const
{
    if (!m_picture.isEmpty() || !m_fieldSpec)
        return m_picture;
    return m_fieldSpec->picture();
}

char rightSLE::valType() const
{
    return m_fieldSpec ? m_fieldSpec->valType() : 0;
}

bool rightSLE::isNumericEdit() const
{
    return valType() == 'N' || (valType() == 'C' && picture().contains(QLatin1String("99:99")));
}

void rightSLE::applyPicture()
{
    if (isDateEdit()) {
        const QDate date = dateValue();
        setInputMask(kDateMask);
        setText(DToC(date));
        m_acceptedText = TextValue();
    } else {
        setInputMask(QString());
        if (m_fieldSpec && m_fieldSpec->valType() == 'C' && m_fieldSpec->length() > 0)
            setMaxLength(m_fieldSpec->length());
        // A number always shows in the field's whole width, so that typing
        // fills it from the right.
        if (valType() == 'N' || (isNumericEdit() && text().isEmpty()))
            setText(SetField(text(), 1));
    }
    fitDateFont();
}

int rightSLE::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The line edit keeps two pixels free on either side of the text, and
    // scrolls the text once it and the caret no longer fit.
    return contents.width() - margins.left() - margins.right() - 2 * 2 - 2;
}

void rightSLE::fitDateFont()
{
    // Only a date edit: its text has a known widest form, eight digits and
    // two slashes, and a date cut at its left end reads as another date.
    QFont fitted = m_chosenFont;
    if (isDateEdit()) {
        const auto widestDate = [](const QFont &f) {
            const QFontMetricsF metrics(f);
            qreal digit = 0;
            for (char c = '0'; c <= '9'; ++c)
                digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
            return int(std::ceil(8 * digit + 2 * metrics.horizontalAdvance(QLatin1Char('/'))));
        };
        const int room = textRoom();
        const bool inPoints = fitted.pointSizeF() > 0;
        while (room > 0 && widestDate(fitted) > room) {
            if (inPoints) {
                if (fitted.pointSizeF() <= 6)
                    break;
                fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
            } else {
                if (fitted.pixelSize() <= 8)
                    break;
                fitted.setPixelSize(fitted.pixelSize() - 1);
            }
        }
    }
    if (fitted == font())
        return;
    m_fittingFont = true;
    setFont(fitted);
    m_fittingFont = false;
}

void rightSLE::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_fittingFont) {
        m_chosenFont = font();
        fitDateFont();
    }
}

void rightSLE::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    fitDateFont();
}

QString rightSLE::TextValue() const
{
    return inputMask().isEmpty() ? text() : displayText();
}

void rightSLE::setTextValue(const QString &text)
{
    setText(text);
}

QVariant rightSLE::Value() const
{
    switch (valType()) {
    case 'D':
        return dateValue();
    case 'N': {
        QString t = text();
        const QChar comma = NumberPicture::kThousandsSeparator;
        const QChar point = NumberPicture::kDecimalSeparator;
        // A comma separates thousands only where the picture shows them, and
        // only before the point; anywhere else it stands as a decimal mark,
        // as a typed one does. A text with two marks has no one reading:
        // dropping its comma would make "0.002,5" of "2,5" put after "0.00".
        const qsizetype firstPoint = t.indexOf(point);
        const bool separators = picture().contains(comma);
        if (t.contains(comma)) {
            if (firstPoint >= 0 && t.lastIndexOf(comma) > firstPoint)
                return QVariant();
            if (!separators) {
                if (firstPoint >= 0 || t.count(comma) > 1)
                    return QVariant();
                t.replace(comma, point);
            }
        }
        for (const QChar c : cStripChars)
            t.remove(c);
        return NumberPicture::toNumber(t, picture());
    }
    default:
        return text();
    }
}

void rightSLE::setValue(const QVariant &value)
{
    switch (valType()) {
    case 'D':
        setDateValue(value.toDate());
        break;
    case 'N':
        setText(formatNumber(value.toDouble()));
        break;
    default:
        setText(value.toString());
        break;
    }
}

QDate rightSLE::dateValue() const
{
    QString t = text();
    t.remove(QLatin1Char(' '));
    return CToD(t);
}

void rightSLE::setDateValue(const QDate &date)
{
    setText(DToC(date));
}

bool rightSLE::valueIsEmpty() const
{
    switch (valType()) {
    case 'D':
        return !dateValue().isValid();
    case 'N':
        return Value().toDouble() == 0.0;
    default:
        return text().trimmed().isEmpty();
    }
}

QString rightSLE::ZeroPad() const
{
    const QVariant v = Value();
    const double n = v.typeId() == QMetaType::QString ? Val(v.toString()) : v.toDouble();
    const qint64 whole = qRound64(n);
    const int width = int(TextValue().size());
    const QString digits = QString::number(whole < 0 ? -whole : whole);
    if (whole < 0)
        return QLatin1Char('-') + digits.rightJustified(std::max(width - 1, 0), QLatin1Char('0'));
    return digits.rightJustified(width, QLatin1Char('0'));
}

QAbstractButton *rightSLE::PB() const
{
    return oPB;
}

bool rightSLE::ObeyFocus(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        lObeyFocus = value.toBool();
    return lObeyFocus;
}

bool rightSLE::ProcessEnterKey(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        lSkipEnter = !value.toBool();
    return lSkipEnter;
}

bool rightSLE::DoubleAsToday(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        lDoubleAsToday = value.toBool();
    return lDoubleAsToday;
}

void rightSLE::InvalidAction()
{
    Beep::play();
}

int rightSLE::ProcessEnter()
{
    if (nDirection == 1)
        focusNextChild();
    else if (nDirection == 2)
        focusPreviousChild();
    return 1;
}

void rightSLE::CalKeyDown(QKeyEvent *event)
{
    const QDate date = dateValue();
    if (!date.isValid())
        return;
    if (event->key() == Qt::Key_Plus)
        putDate(date.addDays(1));
    else if (event->key() == Qt::Key_Minus)
        putDate(date.addDays(-1));
}

void rightSLE::SetOrigin(QWidget *popup)
{
    const QRect edit(mapToGlobal(QPoint(0, 0)), size());
    QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available
        = where ? where->availableGeometry() : QRect(QPoint(0, 0), QSize(800, 600));
    // A window that has not been shown yet knows nothing of the caption the
    // window manager will put over it: count one, so that the whole popup
    // fits on the screen.
    QSize outer = popup->frameGeometry().size();
    if (popup->isWindow() && outer == popup->size()
        && !(popup->windowFlags() & Qt::FramelessWindowHint))
        outer.rheight() += popup->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, popup);
    popup->move(popupPlace(edit, outer, available));
}

void rightSLE::ShowCalendar()
{
    // With a button attached and "double click as today" on, a double click
    // in the edit itself writes today's date instead.
    if (oPB && lDoubleAsToday && !lSendFromButton) {
        putDate(QDate::currentDate());
        return;
    }
    lSendFromButton = false;
    if (FirstDayOfTheWeek == 99)
        FirstDayOfTheWeek = CalendarDates::SystemFirstDayOfWeek();

    const QPointer<rightSLE> alive(this);
    ModalDialog<dlgPECalendar> popup(window(), this);
    SetOrigin(popup.get());
    popup->run();
    // The edit and its calendar may have gone with their window meanwhile.
    if (!alive || !popup)
        return;
    if (popup->dSelected.isValid())
        putDate(popup->dSelected);
    setFocus(Qt::PopupFocusReason);
}

void rightSLE::putDate(const QDate &date)
{
    setText(DToC(date));
    m_acceptedText = TextValue();
    m_valueChanged = true;
    setModified(true);
    emit valueEdited();
}

bool rightSLE::isBlankDate() const
{
    QString digits = text();
    digits.remove(QLatin1Char(' ')).remove(QLatin1Char('/'));
    return digits.isEmpty();
}

bool rightSLE::acceptTypedDate()
{
    const bool wasModified = isModified();
    const QDate date = dateValue();
    if (!isBlankDate() && !date.isValid()) {
        // The wrong text stays for the user to correct, and the edit holds no
        // date meanwhile: putting back the last good date would let the next
        // button act on a day the user never chose.
        InvalidAction();
        if (TextValue() != m_acceptedText) {
            m_acceptedText = TextValue();
            setModified(true);
            m_valueChanged = true;
            emit valueEdited();
        }
        return false;
    }
    const QString shown = date.isValid() ? DToC(date) : DToC(QDate());
    const bool changed = shown != m_acceptedText;
    if (TextValue() != shown)
        setText(shown);
    m_acceptedText = shown;
    setModified(wasModified || changed);
    if (changed) {
        m_valueChanged = true;
        emit valueEdited();
    }
    return true;
}

bool rightSLE::hasMethod(const QByteArray &name) const
{
    return metaObject()->indexOfMethod(QMetaObject::normalizedSignature(name + "()")) >= 0;
}

void rightSLE::runMethod(const QByteArray &name)
{
    QMetaObject::invokeMethod(this, name.constData(), Qt::DirectConnection);
}

bool rightSLE::doubleClickAction()
{
    if (isReadOnly() || !isEnabled())
        return false;
    if (isDateEdit()) {
        if (!hasMethod(symMethod))
            return false;
        runMethod(symMethod);
        return true;
    }
    if (isNumericEdit()) {
        // The next key replaces the whole value.
        setFocus(Qt::MouseFocusReason);
        selectAll();
        lSelectAll = true;
        return true;
    }
    return false;
}

bool rightSLE::ContextCommand(int commandId)
{
    if (!isDateEdit() || isReadOnly())
        return false;
    if (commandId == kCommandToday) {
        putDate(QDate::currentDate());
        return true;
    }
    if (commandId == kCommandCalendar && hasMethod(symMethod)) {
        // The menu asks for the calendar itself, never today's date.
        const bool saved = lDoubleAsToday;
        lDoubleAsToday = false;
        runMethod(symMethod);
        lDoubleAsToday = saved;
        return true;
    }
    return false;
}

void rightSLE::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = event->key();

    // The clipboard keys are the edit's own.
    if (lClipboardKeys && ctrl && !alt && !isReadOnly() && isClipboardKey(key)) {
        m_userEditing = true;
        switch (key) {
        case Qt::Key_X:
            if (valType() == 'N')
                numericCut();
            else
                cut();
            break;
        case Qt::Key_C:
            copy();
            break;
        case Qt::Key_V:
            if (valType() == 'N')
                RSLEPaste();
            else
                paste();
            break;
        case Qt::Key_Z:
            undo();
            break;
        }
        m_userEditing = false;
        event->accept();
        return;
    }

    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (ctrl && hasMethod(symMethod)) {
            // Runs as a double click once this key has been handled.
            QMetaObject::invokeMethod(
                this, [this] { doubleClickAction(); }, Qt::QueuedConnection);
            event->accept();
            return;
        }
        if (!lSkipEnter) {
            if (!isDateEdit() || acceptTypedDate())
                ProcessEnter();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }

    if (isDateEdit()) {
        const QString typed = event->text();
        if ((mods & Qt::KeypadModifier) && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
            const bool isDate = dateValue().isValid();
            CalKeyDown(event);
            if (!isDate)
                InvalidAction(); // the sign that would follow is refused
            event->accept();
            return;
        }
        if (typed == QLatin1String("+") || typed == QLatin1String("-")) {
            if (!dateValue().isValid())
                InvalidAction();
            event->accept();
            return;
        }
    } else if (isNumericEdit()) {
        if (isNumericEditingKey(key)) {
            if (!(lClipboardKeys && shift && (key == Qt::Key_Left || key == Qt::Key_Right)))
                ProcessNum(event);
            if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
                event->accept();
                return;
            }
        } else if (isTypedCharacter(event)) {
            // Every character goes through the entry, never straight into the text.
            if (!alt && !(mods & Qt::MetaModifier))
                ProcessNum(event);
            event->accept();
            return;
        }
    }

    m_userEditing = true;
    QLineEdit::keyPressEvent(event);
    m_userEditing = false;
}

void rightSLE::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && !isReadOnly() && !isDateEdit() && !isNumericEdit())
        setFocus(Qt::MouseFocusReason); // the context menu then opens on a focused edit
    QLineEdit::mousePressEvent(event);
}

void rightSLE::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button's paste of the selected text goes through the
    // numeric entry as Ctrl+V does.
    if (valType() == 'N' && event->button() == Qt::MiddleButton
        && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly())
            typeNumericText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// Text dragged onto a number goes through the numeric entry as a paste does,
// in place of the number: never straight into the text, where "2,5" put
// after "   0.00" would read as 0.0025.
void rightSLE::dragEnterEvent(QDragEnterEvent *event)
{
    if (valType() != 'N') {
        QLineEdit::dragEnterEvent(event);
    } else if (!isReadOnly() && event->mimeData()->hasText()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void rightSLE::dragMoveEvent(QDragMoveEvent *event)
{
    if (valType() != 'N') {
        QLineEdit::dragMoveEvent(event);
    } else if (!isReadOnly() && event->mimeData()->hasText()) {
        event->acceptProposedAction(); // the caret stays: the drop replaces the number
    } else {
        event->ignore();
    }
}

void rightSLE::dropEvent(QDropEvent *event)
{
    if (valType() != 'N') {
        QLineEdit::dropEvent(event);
        return;
    }
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    setFocus(Qt::OtherFocusReason);
    selectAll();
    typeNumericText(event->mimeData()->text());
    // Copied, never moved: the source keeps its text.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void rightSLE::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (doubleClickAction()) {
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void rightSLE::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (m_focusSelect == 0)
        lSelectAll = true;
    if (valueIsEmpty() || lObeyFocus || lRememberPosition) {
        // After the line edit's own focus handling has placed its caret.
        QMetaObject::invokeMethod(this, &rightSLE::placeCaretOnFocus, Qt::QueuedConnection);
    }
}

void rightSLE::placeCaretOnFocus()
{
    if (lRememberPosition && nSavedCaret >= 0) {
        setCursorPosition(nSavedCaret);
        return;
    }
    const QString shown = TextValue();
    switch (m_focusSelect) {
    case 2:
        setCursorPosition(0); // every picture of the program takes input at its start
        break;
    case 3:
        setCursorPosition(int(shown.size()));
        break;
    case 1:
        setSelection(0, int(withoutTrailingBlanks(shown).size()));
        break;
    case 4:
        setCursorPosition(int(withoutTrailingBlanks(shown).size()));
        break;
    case 0:
        selectAll();
        lSelectAll = true;
        break;
    default:
        break;
    }
}

void rightSLE::focusOutEvent(QFocusEvent *event)
{
    nSavedCaret = hasSelectedText() ? selectionStart() : cursorPosition();
    QLineEdit::focusOutEvent(event);
    // A context menu of the edit, or another window coming to the front,
    // leaves the typing as it is: the user has not left the field.
    if (isDateEdit() && !isReadOnly() && event->reason() != Qt::PopupFocusReason
        && event->reason() != Qt::ActiveWindowFocusReason)
        acceptTypedDate();
}

void rightSLE::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu
        = isNumericEdit() && !isReadOnly() ? numericContextMenu() : createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (isDateEdit() && !isReadOnly()) {
        menu->addSeparator();
        QAction *today = menu->addAction(QStringLiteral("&Today"));
        today->setObjectName(QStringLiteral("Today"));
        connect(today, &QAction::triggered, this, [this] { ContextCommand(kCommandToday); });
        QAction *calendar = menu->addAction(QStringLiteral("&Calendar..."));
        calendar->setObjectName(QStringLiteral("Calendar"));
        // The calendar opens once the menu has gone.
        connect(
            calendar, &QAction::triggered, this, [this] { ContextCommand(kCommandCalendar); },
            Qt::QueuedConnection);
    }
    menu->popup(event->globalPos());
    event->accept();
}

void rightSLE::attachButton(QAbstractButton *button)
{
    oPB = button;
}

void rightSLE::Enable()
{
    ReadOnly(false);
    if (oPB)
        oPB->setEnabled(true);
    setEnabled(true);
}

void rightSLE::Disable()
{
    ReadOnly(true);
    if (oPB)
        oPB->setEnabled(false);
    setEnabled(false);
}

void rightSLE::Show()
{
    show();
    ShowPB();
}

void rightSLE::Hide()
{
    if (oPB)
        oPB->hide();
    hide();
}

void rightSLE::Destroy()
{
    if (oPB)
        oPB->deleteLater();
    deleteLater();
}

void rightSLE::ShowPB()
{
    if (!oPB)
        return;
    if (isVisible())
        oPB->show();
    if (isReadOnly() || !isEnabled())
        Disable();
}

bool rightSLE::ReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    if (oPB)
        oPB->setEnabled(!readOnly);
    return readOnly;
}
