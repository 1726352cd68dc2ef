#pragma once

#include <QString>

// A label record: the name a field or table is known by, the caption shown to
// the user, a description (a field rule's failure text travels here) and the
// help context.
struct HyperLabel
{
    QString name;
    QString caption;
    QString description;
    QString helpContext;

    bool isEmpty() const { return name.isEmpty() && caption.isEmpty() && description.isEmpty(); }
    bool operator==(const HyperLabel &) const = default;
};
