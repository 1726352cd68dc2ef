/*
 * Keeps one field's rule and checks values against it. Each setter stores an optional check
 * together with its own hyperlabel. PerformValidations clears the status and then runs the checks
 * in a fixed order, stopping at the first that fails. fail() completes the stored label with the
 * field's name and an Italian default message where that label left them empty. number() supplies
 * the numeric reading that both the type check and the range check use.
 */
#include "data/FieldSpec.h"

#include <QDate>
#include <QLocale>
#include <cmath>

FieldSpec::FieldSpec(const HyperLabel &label, char type, int length, int decimals)
    : m_label(label)
    , m_type(type)
    , m_length(length)
    , m_decimals(decimals)
{
}

FieldSpec::~FieldSpec() = default;

QVariant FieldSpec::transform(const QVariant &value) const
{
    // Only text is raised, and only under an "@!" picture: "bo" becomes "BO", while numbers and
    // dates come back as given.
    if (m_picture.startsWith(QLatin1String("@!")) && value.typeId() == QMetaType::QString)
        return value.toString().toUpper();
    return value;
}

void FieldSpec::setMinLength(int minLength, const HyperLabel &label)
{
    m_minLength = minLength;
    m_minLengthLabel = label;
}

void FieldSpec::setRange(double min, double max, const HyperLabel &label)
{
    m_range = Range { min, max };
    m_rangeLabel = label;
}

void FieldSpec::setValidation(Predicate predicate, const HyperLabel &label)
{
    m_validation = std::move(predicate);
    m_validationLabel = label;
}

void FieldSpec::setRequired(bool required, const HyperLabel &label)
{
    m_required = required;
    m_requiredLabel = label;
}

bool FieldSpec::isEmptyValue(const QVariant &value)
{
    // Numbers and booleans are never empty, so a 0 counts as a value and goes through every check.
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    if (value.typeId() == QMetaType::QDate)
        return !value.toDate().isValid();
    return false;
}

QString FieldSpec::shownName() const
{
    return m_label.caption.isEmpty() ? m_label.name : m_label.caption;
}

// A number from a numeric value or from text written with "." as the decimal
// mark (the program's fixed convention, whatever the locale). Infinities and
// "nan" are no numbers a field can hold, however few characters they take.
std::optional<double> FieldSpec::number(const QVariant &value) const
{
    double n = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        n = value.toDouble();
        break;
    case QMetaType::QString: {
        bool ok = false;
        // Trimmed text is read in the C locale: " 12.5 " gives 12.5, while "12,5" fails whatever
        // the system locale.
        n = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (!ok)
            return std::nullopt;
        break;
    }
    default:
        return std::nullopt;
    }
    if (!std::isfinite(n))
        return std::nullopt;
    return n;
}

bool FieldSpec::fail(const HyperLabel &label, const QString &defaultMessage)
{
    // Caption and help context come from the label that was set; only a missing name or
    // description is filled in.
    m_status = label;
    if (m_status.name.isEmpty())
        m_status.name = m_label.name;
    if (m_status.description.isEmpty())
        m_status.description = defaultMessage;
    return false;
}

bool FieldSpec::PerformValidations(const QVariant &value)
{
    // Cleared first, so a value that passes leaves no earlier failure in status().
    m_status = HyperLabel();
    const QString who = shownName();

    // An empty value ends the checks here: it fails only when the field is required and otherwise
    // skips type, length, range and validation.
    if (isEmptyValue(value)) {
        if (m_required)
            return fail(m_requiredLabel, QStringLiteral("%1: valore obbligatorio").arg(who));
        return true;
    }

    std::optional<double> n;
    bool typeOk = false;
    switch (m_type) {
    case 'C':
        typeOk = value.typeId() == QMetaType::QString;
        break;
    case 'N':
        n = number(value);
        typeOk = n.has_value();
        break;
    case 'D':
        typeOk = value.typeId() == QMetaType::QDate;
        break;
    case 'L':
        typeOk = value.typeId() == QMetaType::Bool;
        break;
    default:
        // A type letter other than C, N, D or L accepts any value.
        typeOk = true;
    }
    if (!typeOk)
        return fail(m_wrongType, QStringLiteral("%1: tipo di dato non valido").arg(who));

    if (m_type == 'C') {
        // Trailing blanks are the field's own filling, not part of the value.
        QString text = value.toString();
        // Only blanks at the end are dropped: with width 5, "ABC   " passes, but "  ABCDE" counts
        // 7 characters and fails.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        if (m_length > 0 && text.size() > m_length)
            return fail(m_wrongLength,
                QStringLiteral("%1: non più di %2 caratteri").arg(who).arg(m_length));
        // The minimum counts trimmed text, so blanks on either side do not make up the length.
        if (m_minLength > 0 && text.trimmed().size() < m_minLength)
            return fail(m_minLengthLabel,
                QStringLiteral("%1: almeno %2 caratteri").arg(who).arg(m_minLength));
    }
    if (m_type == 'N' && m_length > 0) {
        // The width is checked on the number as written with the field's decimals. With width 5
        // and 2 decimals, 99.5 gives "99.50" and passes, while 123.456 gives "123.46", six
        // characters, and fails; a minus sign counts too.
        const QString shown = QString::number(*n, 'f', m_decimals);
        if (shown.size() > m_length)
            return fail(m_wrongLength,
                QStringLiteral("%1: non più di %2 caratteri").arg(who).arg(m_length));
    }
    // n is set only for 'N' fields, so a range on any other type never fails.
    if (m_range && n && (*n < m_range->min || *n > m_range->max))
        return fail(m_rangeLabel,
            QStringLiteral("%1: il valore deve essere tra %2 e %3")
                .arg(who, QString::number(m_range->min), QString::number(m_range->max)));
    // The predicate gets the value as passed in, not as transform() would show it.
    if (m_validation && !m_validation(value))
        return fail(m_validationLabel, QStringLiteral("%1: valore non valido").arg(who));
    return true;
}
