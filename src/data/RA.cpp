/*
 * Describes the radiation table to TableServer: two text fields, LATITUDINE of width 4 and FORMULA
 * of width 200, and no index. Init opens Ra.IRR with these.
 */
#include "data/RA.h"

Ra_LATITUDINE::Ra_LATITUDINE()
    : FieldSpec(HyperLabel { QStringLiteral("LATITUDINE"), QStringLiteral("Latitudine"), QString(),
                    QStringLiteral("Ra_LATITUDINE") },
        'C', 4, 0)
{
}

Ra_FORMULA::Ra_FORMULA()
    : FieldSpec(HyperLabel { QStringLiteral("FORMULA"), QStringLiteral("Formula"), QString(),
                    QStringLiteral("Ra_FORMULA") },
        'C', 200, 0)
{
}

RA::RA(const std::optional<QString> &file, std::optional<bool> shared, std::optional<bool> readOnly,
    const std::optional<QStringList> &driver)
{
    cName = QStringLiteral("Ra.IRR");
    // Order 0 keeps Init from calling setOrder, and with IndexList empty no index opens, so
    // records are read in file order.
    nOrder = 0;
    Init(file, shared, readOnly, driver);
}

HyperLabel RA::classHyperLabel() const
{
    return HyperLabel { QStringLiteral("RA"), QStringLiteral("Ra"), QString(),
        QStringLiteral("Ra") };
}

std::vector<FieldDescription> RA::FieldDesc() const
{
    std::vector<FieldDescription> fields;
    fields.push_back({ QStringLiteral("LATITUDINE"), QStringLiteral("LATITUDINE"),
        std::make_unique<Ra_LATITUDINE>() });
    fields.push_back(
        { QStringLiteral("FORMULA"), QStringLiteral("FORMULA"), std::make_unique<Ra_FORMULA>() });
    return fields;
}

std::vector<IndexDescription> RA::IndexList() const
{
    return {};
}
