/*
 * Describes the formula table Formule.IRR with two text fields, ELEM of width 15 and FORMULA of
 * width 200, and no index. The constructor sets the file name and order 0 before calling Init with
 * the optional file, sharing, read-only and driver arguments. FieldDesc hands each field a newly
 * made rule object that the description owns.
 */
#include "data/Formule.h"

Formule_ELEM::Formule_ELEM()
    : FieldSpec(HyperLabel { QStringLiteral("ELEM"), QStringLiteral("Elem"), QString(),
                    QStringLiteral("Formule_ELEM") },
        'C', 15, 0)
{
}

Formule_FORMULA::Formule_FORMULA()
    : FieldSpec(HyperLabel { QStringLiteral("FORMULA"), QStringLiteral("Formula"), QString(),
                    QStringLiteral("Formule_FORMULA") },
        'C', 200, 0)
{
}

Formule::Formule(const std::optional<QString> &file, std::optional<bool> shared,
    std::optional<bool> readOnly, const std::optional<QStringList> &driver)
{
    cName = QStringLiteral("Formule.IRR");
    nOrder = 0;
    Init(file, shared, readOnly, driver);
}

HyperLabel Formule::classHyperLabel() const
{
    return HyperLabel { QStringLiteral("FORMULE"), QStringLiteral("Formule"), QString(),
        QStringLiteral("Formule") };
}

std::vector<FieldDescription> Formule::FieldDesc() const
{
    std::vector<FieldDescription> fields;
    fields.push_back(
        { QStringLiteral("ELEM"), QStringLiteral("ELEM"), std::make_unique<Formule_ELEM>() });
    fields.push_back({ QStringLiteral("FORMULA"), QStringLiteral("FORMULA"),
        std::make_unique<Formule_FORMULA>() });
    return fields;
}

std::vector<IndexDescription> Formule::IndexList() const
{
    // Returns an empty list, so the table declares no index.
    return {};
}
