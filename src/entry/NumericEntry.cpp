#include "entry/NumericEntry.h"

#include "data/FieldSpec.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace NumericEntry {

QLineEdit *create(QWidget *parent, const FieldSpec &spec)
{
    auto *edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setMaxLength(spec.length());
    const QString shape = spec.decimals() > 0
        ? QStringLiteral("-?[0-9]*\\.?[0-9]{0,%1}").arg(spec.decimals())
        : QStringLiteral("-?[0-9]*");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(shape), edit));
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
