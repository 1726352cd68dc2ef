#include "entry/NumericEntry.h"

#include "data/FieldSpec.h"
#include "gui/AlertSound.h"
#include "gui/NumberValidator.h"

#include <QLineEdit>

namespace NumericEntry {

QLineEdit *create(QWidget *parent, const FieldSpec &spec)
{
    // A refused keystroke sounds as the dialog's refusals do. The sign stays
    // typable in every field: the computation's range checks name the field.
    QLineEdit *edit = NumberValidator::createEdit(
        parent, spec.length(), spec.decimals(), true, &AlertSound::play);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

std::optional<double> value(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

void show(QLineEdit *edit, double value, int decimals)
{
    edit->setText(QString::number(value == 0.0 ? 0.0 : value, 'f', decimals));
}

} // namespace NumericEntry
