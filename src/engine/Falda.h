#pragma once

#include <QString>

// The water-table depth as the balance stores it in PDF: "ASS" when there is
// no water table, otherwise three digits in centimetres ("090" to "230").
namespace Falda {
inline const QString Assente = QStringLiteral("ASS");

// 0 for "ASS" (or anything without a leading number), else the depth in cm.
int profondita(const QString &pdf);
// "ASS" for 0, else the depth with leading zeros to three digits.
QString testo(int profondita);
} // namespace Falda
