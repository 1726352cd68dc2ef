#pragma once

#include "data/FieldSpec.h"
#include "data/TableServer.h"

#include <QStringList>
#include <QVariant>
#include <optional>

class Province_NOME : public FieldSpec
{
public:
    Province_NOME();
};

class Province_BACINO : public FieldSpec
{
public:
    Province_BACINO();
};

class Province_LATITUD : public FieldSpec
{
public:
    Province_LATITUD();
};

// The provinces the program keeps balances for, with their latitude. Made
// without arguments it opens "Province.IRR" of the data folder with its name
// index "Province.ntx" (when present) active, on the first name.
//
// Each field has one accessor pair named after it: the read form returns the
// field of the current record, the write form stores a value there and answers
// whether the driver took it (a number too wide for its field is refused, a
// text longer than its field is cut to the field's width).
class Province : public TableServer
{
public:
    explicit Province(const std::optional<QString> &file = std::nullopt,
        std::optional<bool> shared = std::nullopt, std::optional<bool> readOnly = std::nullopt,
        const std::optional<QStringList> &driver = std::nullopt);

    std::vector<FieldDescription> FieldDesc() const override;
    std::vector<IndexDescription> IndexList() const override;

    QVariant Nome() const { return fieldGet(QStringLiteral("NOME")); }
    [[nodiscard]] bool Nome(const QVariant &value)
    {
        return fieldPut(QStringLiteral("NOME"), value);
    }
    QVariant Bacino() const { return fieldGet(QStringLiteral("BACINO")); }
    [[nodiscard]] bool Bacino(const QVariant &value)
    {
        return fieldPut(QStringLiteral("BACINO"), value);
    }
    QVariant Latitud() const { return fieldGet(QStringLiteral("LATITUD")); }
    [[nodiscard]] bool Latitud(const QVariant &value)
    {
        return fieldPut(QStringLiteral("LATITUD"), value);
    }

protected:
    HyperLabel classHyperLabel() const override;
    bool networkNameTest() const override { return false; }
};
