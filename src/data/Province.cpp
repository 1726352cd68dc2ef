/*
 * Describes the province table to TableServer. Each Province_ field class fixes one field's label,
 * type and width, and the constructor names the file and the order. Init then reads FieldDesc and
 * IndexList to bind the fields and open the name index.
 */
#include "data/Province.h"

Province_NOME::Province_NOME()
    : FieldSpec(HyperLabel { QStringLiteral("NOME"), QStringLiteral("Nome"), QString(),
                    QStringLiteral("Province_NOME") },
        'C', 20, 0)
{
}

Province_BACINO::Province_BACINO()
    : FieldSpec(HyperLabel { QStringLiteral("BACINO"), QStringLiteral("Bacino"), QString(),
                    QStringLiteral("Province_BACINO") },
        'C', 6, 0)
{
}

Province_LATITUD::Province_LATITUD()
    : FieldSpec(HyperLabel { QStringLiteral("LATITUD"), QStringLiteral("Latitud"), QString(),
                    QStringLiteral("Province_LATITUD") },
        'C', 4, 0)
{
}

Province::Province(const std::optional<QString> &file, std::optional<bool> shared,
    std::optional<bool> readOnly, const std::optional<QStringList> &driver)
{
    cName = QStringLiteral("Province.IRR");
    // Init applies order 1 only when the table is its own file and the index file opened;
    // otherwise the table stays in record order.
    nOrder = 1;
    Init(file, shared, readOnly, driver);
}

HyperLabel Province::classHyperLabel() const
{
    return HyperLabel { QStringLiteral("Province"), QStringLiteral("Province"), QString(),
        QStringLiteral("Province") };
}

std::vector<FieldDescription> Province::FieldDesc() const
{
    std::vector<FieldDescription> fields;
    // The stored name and the symbol are equal here, so Init sets no alias for the field.
    fields.push_back(
        { QStringLiteral("NOME"), QStringLiteral("NOME"), std::make_unique<Province_NOME>() });
    fields.push_back({ QStringLiteral("BACINO"), QStringLiteral("BACINO"),
        std::make_unique<Province_BACINO>() });
    fields.push_back({ QStringLiteral("LATITUD"), QStringLiteral("LATITUD"),
        std::make_unique<Province_LATITUD>() });
    return fields;
}

std::vector<IndexDescription> Province::IndexList() const
{
    return { IndexDescription { QStringLiteral("Province.ntx"), QString(),
        { OrderDescription {
            QStringLiteral("Province"), true, true, QStringLiteral("Nome"), QString() } } } };
}
