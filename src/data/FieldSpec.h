#pragma once

#include "data/HyperLabel.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The rule of one field or control value: its label, its type letter (C text,
// N number, D date, L logical), its width and decimals, and the optional checks
// a dialog runs through PerformValidations(). A failed check leaves its
// hyperlabel as status(), whose description is the message to show.
class FieldSpec
{
public:
    using Predicate = std::function<bool(const QVariant &value)>;

    FieldSpec(const HyperLabel &label, char type, int length, int decimals);
    virtual ~FieldSpec();

    const HyperLabel &hyperLabel() const { return m_label; }
    QString name() const { return m_label.name; }
    char valType() const { return m_type; }
    int length() const { return m_length; }
    int decimals() const { return m_decimals; }

    // "@!" shows and takes letters as capitals; other pictures are the edit's.
    QString picture() const { return m_picture; }
    void setPicture(const QString &picture) { m_picture = picture; }
    // The value as the picture shows it (text only; other values unchanged).
    QVariant transform(const QVariant &value) const;

    // Messages for a value of the wrong type or too long (platform wording
    // when none is set).
    void setWrongTypeMessage(const HyperLabel &label) { m_wrongType = label; }
    void setWrongLengthMessage(const HyperLabel &label) { m_wrongLength = label; }
    void setMinLength(int minLength, const HyperLabel &label = {});
    int minLength() const { return m_minLength; }
    void setRange(double min, double max, const HyperLabel &label = {});
    bool hasRange() const { return m_range.has_value(); }
    void setValidation(Predicate predicate, const HyperLabel &label = {});
    bool hasValidation() const { return bool(m_validation); }
    void setRequired(bool required, const HyperLabel &label = {});
    bool required() const { return m_required; }

    // Runs the checks in this order: required (an empty value fails when
    // required and passes every other check when not), type, length, minimum
    // length, range, validation. False on the first failure, whose hyperlabel
    // becomes status(); true clears the status.
    bool PerformValidations(const QVariant &value);
    HyperLabel status() const { return m_status; }
    // The failure's message (empty after a success).
    QString statusMessage() const { return m_status.description; }

    // Whether value counts as empty: a null value, blank text, a null date.
    static bool isEmptyValue(const QVariant &value);

private:
    bool fail(const HyperLabel &label, const QString &defaultMessage);
    QString shownName() const;
    std::optional<double> number(const QVariant &value) const;

    HyperLabel m_label;
    char m_type;
    int m_length;
    int m_decimals;
    QString m_picture;
    HyperLabel m_wrongType;
    HyperLabel m_wrongLength;
    int m_minLength = 0;
    HyperLabel m_minLengthLabel;
    struct Range
    {
        double min;
        double max;
    };
    std::optional<Range> m_range;
    HyperLabel m_rangeLabel;
    Predicate m_validation;
    HyperLabel m_validationLabel;
    bool m_required = false;
    HyperLabel m_requiredLabel;
    HyperLabel m_status;
};
