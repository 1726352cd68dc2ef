// The right-aligned numeric entry of rightSLE: every key typed into a number
// (or a time typed as digits) is applied here to the formatted text, the way
// a calculator display fills from the right.
#include "controls/PopupCalc.h"
#include "controls/rightSLE.h"
#include "data/FieldSpec.h"
#include "gui/ModalDialog.h"
#include "runtime/NumberPicture.h"
#include "runtime/XBaseFunctions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {
// Virtual key codes of the editing keys the entry handles; a typed character
// carries its own code instead, so "#" and "$" act as End and Home.
constexpr int kBack = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDelete = 46;

bool isCaretKey(int key)
{
    return key == kEnd || key == kHome || key == kLeft || key == kRight || key == kEnter
        || key == kTab;
}

// Texts below count positions from 1, as the steps of the entry do.

// The first n characters (none for n below 1).
QString firstChars(const QString &x, qsizetype n)
{
    return n <= 0 ? QString() : x.left(n);
}

// The characters after position n.
QString charsAfter(const QString &x, qsizetype n)
{
    return n <= 0 ? x : x.mid(std::min(n, x.size()));
}

// x without count characters from position from (as far as x has them).
QString withoutChars(const QString &x, qsizetype from, qsizetype count)
{
    if (from < 1 || from > x.size() || count <= 0)
        return x;
    return firstChars(x, from - 1) + charsAfter(x, from - 1 + count);
}

QString withoutLeadingBlanks(const QString &x)
{
    qsizetype k = 0;
    while (k < x.size() && x.at(k) == QLatin1Char(' '))
        ++k;
    return x.mid(k);
}

QString zeros(int n)
{
    return QString(std::max(n, 0), QLatin1Char('0'));
}

// Position of the first decimal separator, 0 when there is none.
qsizetype sep(const QString &x)
{
    return x.indexOf(NumberPicture::kDecimalSeparator) + 1;
}

double valueOf(const QString &x)
{
    return Val(x);
}
} // namespace

QString rightSLE::formatNumber(double value) const
{
    if (!m_fieldSpec)
        return QString::number(value);
    return NumberPicture::transform(
        value, picture(), m_fieldSpec->length(), m_fieldSpec->decimals());
}

QString rightSLE::SetField(const QString &x, int sign)
{
    const bool time = x.contains(QLatin1Char(':'));
    double n = 0;
    if (x.contains(NumberPicture::kThousandsSeparator) || !time) {
        QString y = x;
        for (const QChar c : cStripChars)
            y.remove(c);
        n = valueOf(y) * sign;
    } else {
        QString y = x;
        y.remove(QLatin1Char(':')); // a time carries no sign
        n = valueOf(y);
    }
    if (lNegativePending && !time && n != 0)
        lNegativePending = false; // the waiting minus has been used
    return formatNumber(n);
}

void rightSLE::putNumericText(const QString &text, int caret)
{
    if (text != TextValue()) {
        // One undoable step, reported as the user's edit.
        m_userEditing = true;
        selectAll();
        insert(text);
        m_userEditing = false;
        setModified(true);
    }
    setCursorPosition(caret);
}

void rightSLE::ProcessNum(QKeyEvent *event)
{
    bool isChar = false;
    int key = 0;
    switch (event->key()) {
    case Qt::Key_Backspace:
        key = kBack;
        break;
    case Qt::Key_End:
        key = kEnd;
        break;
    case Qt::Key_Home:
        key = kHome;
        break;
    case Qt::Key_Left:
        key = kLeft;
        break;
    case Qt::Key_Right:
        key = kRight;
        break;
    case Qt::Key_Delete:
        key = kDelete;
        break;
    default:
        if (event->text().isEmpty())
            return;
        isChar = true;
        key = event->text().at(0).unicode();
        break;
    }
    applyNumericKey(isChar, key);
}

void rightSLE::applyNumericKey(bool isChar, int key)
{
    const QChar D = NumberPicture::kDecimalSeparator;
    const QChar T = NumberPicture::kThousandsSeparator;
    const QChar ch(key);
    const bool isKeyDown = !isChar;

    QString t = TextValue();
    const QString t0 = t;
    qsizetype s = hasSelectedText() ? selectionStart() : cursorPosition();
    qsizetype f = hasSelectedText() ? selectionEnd() : s;
    qsizetype c = s;
    bool go = true;
    bool inDec = false;
    bool replaced = false;
    bool removedSelection = false;
    int dec = m_fieldSpec ? m_fieldSpec->decimals() : 0;
    if (valType() != 'N')
        dec = 0; // a time has no decimals
    const qsizetype W = t.size();
    QString i;
    QString r;
    qsizetype q = 0;
    qsizetype k = 0;
    bool moved = false;

    // 1. A selection that no longer covers the whole text ends select-all.
    if (lSelectAll && (s != 0 || f != t.size()))
        lSelectAll = false;

    // 2. Is the caret in the decimals?
    if (dec > 0) {
        const QString pic = picture();
        if (!pic.isEmpty() && NumberPicture::isTemplate(pic) && !pic.contains(QLatin1Char('.'))) {
            dec = 0; // a picture without a point takes whole numbers
        } else if (sep(t) < s + 1) {
            inDec = true;
        } else if (sep(t) == s + 1 && f > s + 1) {
            inDec = true;
            ++s;
        }
    }

    // 4. A selection goes first.
    if (s != f && !lSelectAll) {
        if (s == 0 && f == t.size()) {
            lSelectAll = true;
            inDec = false;
        } else if (!isCaretKey(key)) {
            const qsizetype p = sep(t);
            if (p > 0 && p <= f) {
                const QString whole = firstChars(t, p - 1);
                const QString decimals = charsAfter(t, p);
                t = withoutChars(whole, s + 1, f - s) + D;
                if (f > p)
                    t += s >= p ? withoutChars(decimals, s - p + 1, f - s)
                                : charsAfter(decimals, f - p);
                else
                    t += decimals;
                t = SetField(t, 1);
                if (!inDec) {
                    c = sep(t) - 1;
                    s = f = c;
                } else {
                    c = (key == kBack || key == kDelete) ? s : s + 1;
                }
            } else {
                t = withoutChars(t, s + 1, f - s);
                c = f; // the text is right-aligned: what stood right of the selection keeps its
                       // place
            }
            removedSelection = true;
            if (key == kDelete || key == kBack) {
                ++s;
                replaced = true;
            } else if (isChar) {
                replaced = true;
            }
        }
    }

    // 5. A leading dollar sign gives way to a blank.
    if (const qsizetype p = t.indexOf(QLatin1Char('$')) + 1; p > 0)
        t = QLatin1Char(' ') + charsAfter(t, p);

    // 6. Caret keys on a selection only end it; the line edit then moves the
    //    caret one more step.
    if (isCaretKey(key) && (lSelectAll || s != f)) {
        lSelectAll = false;
        if (isKeyDown && key == kLeft)
            setCursorPosition(int(s == f ? s : s + 1));
        if (isKeyDown && key == kRight)
            setCursorPosition(int(s == f ? f : f - 1));
        return;
    }

    // 7. Whole and decimal parts.
    if (dec > 0) {
        if (sep(t) == 0 || t.isEmpty()) {
            i = QStringLiteral("0");
            r = QStringLiteral("0");
        } else {
            i = firstChars(t, sep(t) - 1);
            r = charsAfter(t, sep(t));
        }
        if (inDec)
            q = s - i.size();
    } else {
        i = t;
    }
    const auto rebuilt = [&] { return i + D + firstChars(r, dec); };

    if (lSelectAll) {
        // 8. The whole value is replaced.
        if ((ch == QLatin1Char('.') || ch == QLatin1Char(',')) && !isKeyDown) {
            if (inDec) {
                go = false;
            } else {
                inDec = true;
                i = QStringLiteral("0");
                r = zeros(dec);
                ++c;
            }
        } else if (ch == QLatin1Char('-')) {
            lNegativePending = true;
            i = QStringLiteral("0");
            r = zeros(dec);
        } else {
            // A digit starts a new value; any other key clears it to zero.
            i = ch;
            r = zeros(dec);
        }
        if (go) {
            t = SetField(i + D + r, 1);
            lSelectAll = false;
            if (dec > 0)
                c = inDec ? sep(t) : sep(t) - 1;
            else
                c = t.size();
        }
    } else if (isKeyDown && (key == kBack || key == kDelete)) {
        // 9. Backspace and Delete (unless a removed selection was the deletion).
        if (!replaced) {
            if (inDec) {
                if (key == kBack) {
                    // Right behind the separator there is no decimal to take.
                    if (q > 1) {
                        --q;
                        if (q <= 1)
                            r = withoutChars(r, q, 1);
                        else
                            r = firstChars(r, q - 1) + charsAfter(r, q) + zeros(dec - 1);
                        --c;
                    }
                } else if (q <= 1) {
                    r = withoutChars(r, 1, 1);
                } else {
                    r = firstChars(r, q - 1) + charsAfter(r, q) + zeros(dec - 1);
                }
            } else if (key == kBack) {
                if (s > 1) {
                    if (i.at(s - 1) == T) // a thousands separator goes with the digit before it
                        i = firstChars(i, s - 2) + charsAfter(i, s);
                    else
                        i = firstChars(i, s - 1) + charsAfter(i, s);
                } else {
                    i = charsAfter(i, s);
                }
            } else {
                i = firstChars(i, s) + charsAfter(i, s + 1);
                ++c; // the text is right-aligned: the caret follows the shift
            }
            if (valType() == 'N') {
                t = SetField(rebuilt(), 1);
                QString shown = withoutLeadingBlanks(t);
                if (shown.startsWith(QLatin1Char('$')))
                    shown.remove(0, 1);
                if (valueOf(shown) == 0) {
                    c = dec > 0 ? sep(t) - 1 : t.size();
                    s = c;
                }
            } else {
                t = SetField(i, 1);
            }
        }
    } else if (key == kEnd || key == kHome || key == kLeft || key == kRight) {
        // 10. Caret keys without a selection: the line edit moves the caret.
        if (key == kEnd && dec > 0)
            inDec = true;
        else if (key == kHome)
            inDec = false;
    } else if (ch == QLatin1Char('-')) {
        // 11. Minus.
        if (!t.contains(QLatin1Char('-'))) {
            const QString digits = withoutLeadingBlanks(i);
            if (valueOf(digits) == 0 && valueOf(r) == 0) {
                lNegativePending = true; // the next digit makes the value negative
            } else if (dec > 0) {
                if ((digits + D + firstChars(r, dec)).size() >= W)
                    InvalidAction(); // no room for the sign
                else
                    t = SetField(rebuilt(), -1);
            } else if (digits.size() >= W) {
                InvalidAction();
            } else {
                t = SetField(i, -1);
            }
        }
    } else if (ch == QLatin1Char('+')) {
        // 12. Plus makes a negative value positive.
        if (t.contains(QLatin1Char('-')))
            t = SetField(rebuilt(), -1);
    } else if (QStringLiteral(",.1234567890").contains(ch)) {
        // 13. Digits and the decimal key.
        const int sign = lNegativePending ? -1 : 1;
        if (ch == QLatin1Char(',') || ch == QLatin1Char('.')) {
            if (!inDec && dec > 0) {
                inDec = true;
                c = sep(t); // just behind the separator
            }
        } else if (inDec) {
            // The digit goes in at the caret and the last decimal falls off.
            r = firstChars(r, q - 1) + ch + charsAfter(r, q - 1);
            t = SetField(rebuilt(), sign);
            if (!replaced)
                ++c;
        } else {
            if (s >= 1 && s <= i.size() && i.at(s - 1) == QLatin1Char(' ')) {
                // Over the leading blanks, to just before the first digit.
                while (s >= 1 && s <= i.size()
                    && (i.at(s - 1) == QLatin1Char(' ') || i.at(s - 1) == QLatin1Char('-')
                        || i.at(s - 1) == QLatin1Char(':'))) {
                    ++s;
                    ++k;
                }
                --s;
                --k;
                moved = true;
                c = s;
            }
            const auto insertDigit = [&] {
                i = firstChars(i, s) + ch + charsAfter(i, s);
                c = moved ? f + k : f;
            };
            const QString digits = withoutLeadingBlanks(i);
            QString newText;
            if (dec > 0) {
                if ((digits + D + firstChars(r, dec)).size() < W || valueOf(i) == 0) {
                    if (valueOf(i) == 0 && (valueOf(t0) == 0 || !removedSelection)) {
                        // The digit replaces a zero whole part; a minus in
                        // front of it ("-0.50") stays.
                        i = digits.startsWith(QLatin1Char('-')) ? QStringLiteral("-") + ch
                                                                : QString(ch);
                        c = 32767;
                        replaced = false;
                    } else {
                        insertDigit();
                    }
                } else {
                    InvalidAction(); // the number already fills the edit
                }
                newText = (i + D + firstChars(r, dec)).right(W);
            } else {
                if (valType() == 'C' && digits.size() < W) {
                    insertDigit();
                } else if (digits.size() < W || valueOf(i) == 0) {
                    if (valueOf(i) == 0 && valueOf(t0) == 0) {
                        i = ch;
                        c = W;
                    } else {
                        insertDigit();
                    }
                } else {
                    InvalidAction();
                }
                newText = i.right(W);
            }
            t = SetField(newText, sign);
        }
    }
    // Any other character changes nothing; the text is still rebuilt.

    // 14. In the whole part the caret never passes the separator.
    if (!inDec && dec > 0) {
        const qsizetype p = sep(t) - 1;
        if (c >= p && !replaced)
            c = p;
    }

    // 15. A value that does not fit the picture is refused as it stands.
    if (t.contains(QLatin1Char('*'))) {
        InvalidAction();
        return;
    }
    t = SetField(t, 1);
    putNumericText(t, int(std::clamp<qsizetype>(c, 0, t.size())));
}

bool rightSLE::RSLEPaste()
{
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.isEmpty())
        return false;
    typeNumericText(clip);
    return true;
}

void rightSLE::typeNumericText(const QString &clip)
{
    // The characters to type. A comma is the decimal mark here as when it is
    // typed ("2,5" pasted is two and a half), not a thousands separator to
    // skip: a text with two marks has no one reading and is refused whole,
    // before anything changes, rather than typed with a mark dropped.
    QString keys;
    for (const QChar c : clip) {
        if (c == QChar(0))
            break;
        if (c == QLatin1Char(',') || c == QLatin1Char('.') || !cStripChars.contains(c))
            keys += c;
    }
    if (keys.count(QLatin1Char(',')) + keys.count(QLatin1Char('.')) > 1) {
        InvalidAction();
        return;
    }
    // Replayed as typing, after this key: first the selection goes through
    // the entry's Delete, then every character the entry may take.
    if (hasSelectedText()) {
        const int start = selectionStart();
        const int length = int(selectedText().size());
        QMetaObject::invokeMethod(
            this, [this, start, length] { setSelection(start, length); }, Qt::QueuedConnection);
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    }
    for (const QChar c : keys) {
        const int qtKey = c.unicode() < 128 ? c.toUpper().unicode() : 0;
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(c)));
    }
}

void rightSLE::ShowCalc()
{
    // A read-only edit is never changed by the calculator.
    if (isReadOnly() || !isEnabled())
        return;
    const int decimals = m_fieldSpec ? m_fieldSpec->decimals() : 0;
    const double start = NumberPicture::toNumber(TextValue(), picture());
    const QPointer<rightSLE> alive(this);
    ModalDialog<PopupCalc> calc(
        window(), QVariant(QString::number(start, 'f', std::max(decimals, 0))));
    SetOrigin(calc.get());
    calc->run();
    // The edit and its calculator may have gone with their window meanwhile.
    if (!alive || !calc)
        return;
    const QString exported = calc->sExport;
    if (!exported.isEmpty()) {
        const QString t = SetField(exported, 1);
        if (exported == QLatin1String("Error") || t.contains(QLatin1Char('*'))) {
            // "Error", or a result the field cannot show: the value stays.
            InvalidAction();
        } else {
            putNumericText(t, int(std::max<qsizetype>(sep(t) - 1, 0)));
            if (sep(t) == 0)
                setCursorPosition(int(t.size()));
            setModified(true);
            m_valueChanged = true;
            emit valueEdited();
        }
    }
    setFocus(Qt::PopupFocusReason);
}

void rightSLE::numericCut()
{
    cut();
    const int finish = cursorPosition();
    setText(SetField(text(), 1));
    setCursorPosition(finish);
    m_valueChanged = true;
}

QMenu *rightSLE::numericContextMenu()
{
    // The line edit's own menu would put any text into a number: this one
    // offers the same commands, and its cut, paste and delete go through the
    // numeric entry as their keys do.
    auto *menu = new QMenu(this);
    const auto add = [menu](const char *name, const QString &text, bool enabled, auto command) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, command);
    };
    const bool selection = hasSelectedText();
    add("edit-undo", QStringLiteral("&Undo\tCtrl+Z"), isUndoAvailable(), [this] { undo(); });
    menu->addSeparator();
    add("edit-cut", QStringLiteral("Cu&t\tCtrl+X"), selection, [this] {
        if (valType() == 'N') {
            numericCut();
        } else {
            copy();
            applyNumericKey(false, kDelete);
        }
    });
    add("edit-copy", QStringLiteral("&Copy\tCtrl+C"), selection, [this] { copy(); });
    add("edit-paste", QStringLiteral("&Paste\tCtrl+V"),
        !QGuiApplication::clipboard()->text().isEmpty(), [this] { RSLEPaste(); });
    add("edit-delete", QStringLiteral("Delete"), selection,
        [this] { applyNumericKey(false, kDelete); });
    menu->addSeparator();
    add("select-all", QStringLiteral("Select All\tCtrl+A"), !TextValue().isEmpty(),
        [this] { selectAll(); });
    return menu;
}
