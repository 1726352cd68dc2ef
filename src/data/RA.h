#pragma once

#include "data/FieldSpec.h"
#include "data/TableServer.h"

#include <QStringList>
#include <QVariant>
#include <optional>

class Ra_LATITUDINE : public FieldSpec
{
public:
    Ra_LATITUDINE();
};

class Ra_FORMULA : public FieldSpec
{
public:
    Ra_FORMULA();
};

// The radiation table: one formula in NPROG per latitude, read in record
// order.
//
// Each field has one accessor pair named after it: the read form returns the
// field of the current record, the write form stores a value there and answers
// whether the driver took it (a number too wide for its field is refused, a
// text longer than its field is cut to the field's width).
class RA : public TableServer
{
public:
    explicit RA(const std::optional<QString> &file = std::nullopt,
        std::optional<bool> shared = std::nullopt, std::optional<bool> readOnly = std::nullopt,
        const std::optional<QStringList> &driver = std::nullopt);

    std::vector<FieldDescription> FieldDesc() const override;
    std::vector<IndexDescription> IndexList() const override;

    QVariant Latitudine() const { return fieldGet(QStringLiteral("LATITUDINE")); }
    [[nodiscard]] bool Latitudine(const QVariant &value)
    {
        return fieldPut(QStringLiteral("LATITUDINE"), value);
    }
    QVariant Formula() const { return fieldGet(QStringLiteral("FORMULA")); }
    [[nodiscard]] bool Formula(const QVariant &value)
    {
        return fieldPut(QStringLiteral("FORMULA"), value);
    }

protected:
    HyperLabel classHyperLabel() const override;
};
