#include "gui/NumberValidator.h"

#include <QLineEdit>

#include <algorithm>

NumberValidator::NumberValidator(int length, int decimals, bool signAllowed, QObject *parent)
    : QValidator(parent)
    , m_length(length)
    , m_decimals(decimals)
    , m_signAllowed(signAllowed)
{
}

QValidator::State NumberValidator::validate(QString &input, int &pos) const
{
    // The comma becomes the point in place: the characters and the caret
    // stay where they are.
    fixup(input);
    if (!m_marksOnly) {
        // Blanks and a line end around a number are no part of it: a cell
        // copied from a spreadsheet comes as "2,5\n". Blanks inside it stay
        // and are refused below.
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
        if (m_marksOnly && c != QLatin1Char('.'))
            continue;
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

NumberValidator *NumberValidator::attach(
    QLineEdit *edit, int length, int decimals, bool signAllowed, void (*refusalSound)())
{
    // The validator alone limits the length: a line edit's own limit would
    // cut a longer paste short and keep the digits that fit.
    edit->setMaxLength(32767);
    return install(edit, new NumberValidator(length, decimals, signAllowed, edit), refusalSound);
}

NumberValidator *NumberValidator::attachDecimalMark(QLineEdit *edit, void (*refusalSound)())
{
    auto *validator = new NumberValidator(-1, -1, true, edit);
    validator->m_marksOnly = true;
    return install(edit, validator, refusalSound);
}

NumberValidator *NumberValidator::install(
    QLineEdit *edit, NumberValidator *validator, void (*refusalSound)())
{
    edit->setValidator(validator);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [refusalSound] { refusalSound(); });
    return validator;
}
