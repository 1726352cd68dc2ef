#pragma once

#include <QString>
#include <optional>

class FieldSpec;
class QLineEdit;
class QWidget;

// The number edits of the entry dialogs. Each takes only what its balance
// field can hold (N length.decimals): an optional minus, digits, one decimal
// mark and at most `decimals` decimals, `length` characters in all. A typed or
// pasted comma is the decimal mark and shows as the point; a keystroke the
// field cannot take is refused whole, with the alert sound. So the number the
// computation uses is the number the edit shows and the field stores, and a
// typed value can never be wider than its field; the computation's range
// checks do the rest.
namespace NumericEntry {
QLineEdit *create(QWidget *parent, const FieldSpec &spec);
// The number typed: 0 for an empty edit, nothing when the text is no number
// (a lone "-" or ".").
std::optional<double> value(const QLineEdit *edit);
// Shows value with the field's decimals.
void show(QLineEdit *edit, double value, int decimals);
} // namespace NumericEntry
