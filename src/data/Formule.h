#pragma once

#include "data/FieldSpec.h"
#include "data/TableServer.h"

#include <QStringList>
#include <QVariant>
#include <optional>

class Formule_ELEM : public FieldSpec
{
public:
    Formule_ELEM();
};

class Formule_FORMULA : public FieldSpec
{
public:
    Formule_FORMULA();
};

// The formula table: 21 rows whose role is their position in the file,
// read in record order.
//
// Each field has one accessor pair named after it: the read form returns the
// field of the current record, the write form stores a value there and answers
// whether the driver took it (a number too wide for its field is refused, a
// text longer than its field is cut to the field's width).
class Formule : public TableServer
{
public:
    explicit Formule(const std::optional<QString> &file = std::nullopt,
        std::optional<bool> shared = std::nullopt, std::optional<bool> readOnly = std::nullopt,
        const std::optional<QStringList> &driver = std::nullopt);

    std::vector<FieldDescription> FieldDesc() const override;
    std::vector<IndexDescription> IndexList() const override;

    QVariant Elem() const { return fieldGet(QStringLiteral("ELEM")); }
    [[nodiscard]] bool Elem(const QVariant &value)
    {
        return fieldPut(QStringLiteral("ELEM"), value);
    }
    QVariant Formula() const { return fieldGet(QStringLiteral("FORMULA")); }
    [[nodiscard]] bool Formula(const QVariant &value)
    {
        return fieldPut(QStringLiteral("FORMULA"), value);
    }

protected:
    HyperLabel classHyperLabel() const override;
};
