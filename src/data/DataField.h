#pragma once

#include "data/FieldSpec.h"

#include <QString>
#include <memory>

// Binds a table field, under the name it is reached by, to its field rule.
class DataField
{
public:
    DataField(const QString &name, std::unique_ptr<FieldSpec> spec)
        : m_name(name)
        , m_spec(std::move(spec))
    {
    }

    QString name() const { return m_name; }
    FieldSpec *fieldSpec() const { return m_spec.get(); }

private:
    QString m_name;
    std::unique_ptr<FieldSpec> m_spec;
};
