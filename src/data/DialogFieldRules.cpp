/*
 * Builds the field rules that dialogs attach to controls. Each constructor passes a name, type
 * letter, width and decimals to FieldSpec; only Utente adds a picture, a required flag and the
 * province check.
 */
#include "data/DialogFieldRules.h"

#include "data/Tem.h"

static HyperLabel nameOnly(const char *name)
{
    return HyperLabel { QString::fromLatin1(name), QString(), QString(), QString() };
}

Utente::Utente()
    : FieldSpec(nameOnly("UTENTE"), 'C', 20, 0)
{
    setPicture(QStringLiteral("@!"));
    // The refused message travels as the label's description, so it becomes the failure's message.
    setValidation(&Utente::provinceAccepted,
        HyperLabel { QStringLiteral("UTENTE"), QString(), refusedMessage, QString() });
    setRequired(true);
}

bool Utente::provinceAccepted(const QVariant &value)
{
    const QString name = value.toString().trimmed();
    if (name == reservedName)
        return true;
    return !Tem::existingFile(name).isEmpty();
}

Pdf::Pdf()
    : FieldSpec(nameOnly("PDF"), 'C', 3, 0)
{
}

Vi::Vi()
    : FieldSpec(nameOnly("VI"), 'N', 3, 0)
{
}

Eff::Eff()
    : FieldSpec(nameOnly("EFF"), 'N', 3, 0)
{
}

Acqua::Acqua()
    : FieldSpec(nameOnly("ACQUA"), 'C', 5, 0)
{
}

IrriPrec::IrriPrec()
    : FieldSpec(nameOnly("IRRIPREC"), 'C', 5, 0)
{
}
