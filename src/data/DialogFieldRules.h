#pragma once

#include "data/FieldSpec.h"

#include <QString>

// Field rules that dialogs attach to single controls. Only Utente checks
// anything: it shows its value in capitals, needs a value, and accepts a
// province only when the province's temperature table is in the data folder
// (or when it is the reserved name).
class Utente : public FieldSpec
{
public:
    Utente();

    // The one name that passes without a temperature table.
    static inline const QString reservedName = QStringLiteral("IZZV");
    // The message of a refused province.
    static inline const QString refusedMessage = QStringLiteral("ACCESSO NON VALIDO");
    // The province check on its own: the trimmed value is the reserved name,
    // or its table (trimmed value + ".TEM", any letter case) exists.
    static bool provinceAccepted(const QVariant &value);
};

// Water-table depth list of the daily entry.
class Pdf : public FieldSpec
{
public:
    Pdf();
};

// Irrigation volume of the start dialog; its range is the dialog's to check.
class Vi : public FieldSpec
{
public:
    Vi();
};

// Plant efficiency of the start dialog; its range is the dialog's to check.
class Eff : public FieldSpec
{
public:
    Eff();
};

// The rain and irrigation display columns of the balance window.
class Acqua : public FieldSpec
{
public:
    Acqua();
};

class IrriPrec : public FieldSpec
{
public:
    IrriPrec();
};
