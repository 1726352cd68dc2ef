#include "gui/NumberValidator.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>

NumberValidator::NumberValidator(int length, int decimals, bool signAllowed, QObject *parent)
    : QValidator(parent)
    , m_length(length)
    , m_decimals(decimals)
    , m_signAllowed(signAllowed)
{
}

NumberValidator::NumberValidator(Rule rule, QObject *parent)
    : QValidator(parent)
    , m_rule(rule)
{
}

QValidator::State NumberValidator::validate(QString &input, int &pos) const
{
    // The comma becomes the point in place: the characters and the caret
    // stay where they are.
    fixup(input);
    if (m_pasting) {
        // Blanks and a line end around a pasted number are no part of it: a
        // cell copied from a spreadsheet comes as "2,5\n". Blanks inside it
        // stay and are refused below, as a typed blank always is: taken out
        // as it is typed, it would go without a sound.
        qsizetype lead = 0;
        while (lead < input.size() && input.at(lead).isSpace())
            ++lead;
        qsizetype end = input.size();
        while (end > lead && input.at(end - 1).isSpace())
            --end;
        if (lead > 0 || end < input.size()) {
            input = input.mid(lead, end - lead);
            pos = int(std::clamp<qsizetype>(pos - lead, 0, input.size()));
        }
    }
    if (m_length >= 0 && input.size() > m_length)
        return Invalid;
    qsizetype k = 0;
    if (m_signAllowed && input.startsWith(QLatin1Char('-')))
        ++k;
    qsizetype mark = -1;
    for (; k < input.size(); ++k) {
        const QChar c = input.at(k);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (m_rule != Rule::Number && c != QLatin1Char('.')) {
            // A blank typed in a number is a mistake to hear at once, not
            // one its reader meets when the cell is done.
            if (m_rule == Rule::MarkAndBlanks && c.isSpace())
                return Invalid;
            continue;
        }
        if (c != QLatin1Char('.') || mark >= 0 || m_decimals == 0)
            return Invalid;
        mark = k;
    }
    if (mark >= 0 && m_decimals > 0 && input.size() - mark - 1 > m_decimals)
        return Invalid;
    // A lone "-" or "." is taken while typing; what it reads as is for the
    // reader of the edit to say.
    return Acceptable;
}

void NumberValidator::fixup(QString &input) const
{
    input.replace(QLatin1Char(','), QLatin1Char('.'));
}

QLineEdit *NumberValidator::createEdit(
    QWidget *parent, int length, int decimals, bool signAllowed, void (*refusalSound)())
{
    auto *edit = new QLineEdit(parent);
    // The validator alone limits the length: a line edit's own limit would
    // cut a longer paste short and keep the digits that fit.
    edit->setMaxLength(32767);
    return installWithPastes(
        edit, new NumberValidator(length, decimals, signAllowed, edit), refusalSound);
}

QLineEdit *NumberValidator::createCellEdit(QWidget *parent, void (*refusalSound)())
{
    auto *edit = new QLineEdit(parent);
    return installWithPastes(edit, new NumberValidator(Rule::MarkAndBlanks, edit), refusalSound);
}

bool NumberValidator::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return deliverPasted(edit, event);
        return false;
    case QEvent::MouseButtonRelease:
        // The middle button pastes the text selected elsewhere.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
            return deliverPasted(edit, event);
        return false;
    case QEvent::Drop:
        return deliverPasted(edit, event);
    case QEvent::ContextMenu:
        showContextMenu(edit, static_cast<QContextMenuEvent *>(event)->globalPos());
        event->accept();
        return true;
    default:
        return false;
    }
}

bool NumberValidator::deliverPasted(QObject *edit, QEvent *event)
{
    // The edit takes the event here rather than after the filter, so that
    // what it inserts is validated while the paste lasts, and only then.
    const QScopedValueRollback<bool> pasting(m_pasting, true);
    edit->event(event);
    return true;
}

void NumberValidator::showContextMenu(QLineEdit *edit, const QPoint &globalPos)
{
    // The edit's own menu, whose Paste (the item bound to the edit's paste)
    // pastes as the keys do. The toolkit binds it by the slot's name in some
    // versions and by its address in others: either binding is undone.
    QMenu *menu = edit->createStandardContextMenu();
    for (QAction *item : menu->actions()) {
        if (QObject::disconnect(item, &QAction::triggered, edit, &QLineEdit::paste)
            || QObject::disconnect(item, SIGNAL(triggered()), edit, SLOT(paste())))
            connect(item, &QAction::triggered, edit, [this, edit] {
                const QScopedValueRollback<bool> pasting(m_pasting, true);
                edit->paste();
            });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void NumberValidator::attachDecimalMark(QLineEdit *edit, void (*refusalSound)())
{
    install(edit, new NumberValidator(Rule::MarkOnly, edit), refusalSound);
}

void NumberValidator::install(QLineEdit *edit, NumberValidator *validator, void (*refusalSound)())
{
    edit->setValidator(validator);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [refusalSound] { refusalSound(); });
}

QLineEdit *NumberValidator::installWithPastes(
    QLineEdit *edit, NumberValidator *validator, void (*refusalSound)())
{
    install(edit, validator, refusalSound);
    edit->installEventFilter(validator);
    return edit;
}
