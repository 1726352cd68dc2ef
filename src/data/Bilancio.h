#pragma once

#include "data/FieldSpec.h"
#include "data/TableServer.h"

#include "runtime/DBServer.h"

#include <QStringList>
#include <QVariant>
#include <optional>

class Bilancio_NPROG : public FieldSpec
{
public:
    Bilancio_NPROG();
};

class Bilancio_DATA : public FieldSpec
{
public:
    Bilancio_DATA();
};

class Bilancio_MAX : public FieldSpec
{
public:
    Bilancio_MAX();
};

class Bilancio_MIN : public FieldSpec
{
public:
    Bilancio_MIN();
};

class Bilancio_RA : public FieldSpec
{
public:
    Bilancio_RA();
};

class Bilancio_ET0 : public FieldSpec
{
public:
    Bilancio_ET0();
};

class Bilancio_ET0CD : public FieldSpec
{
public:
    Bilancio_ET0CD();
};

class Bilancio_KC : public FieldSpec
{
public:
    Bilancio_KC();
};

class Bilancio_ETC : public FieldSpec
{
public:
    Bilancio_ETC();
};

class Bilancio_PDF : public FieldSpec
{
public:
    Bilancio_PDF();
};

class Bilancio_ETF : public FieldSpec
{
public:
    Bilancio_ETF();
};

class Bilancio_PREC : public FieldSpec
{
public:
    Bilancio_PREC();
};

class Bilancio_IRRI : public FieldSpec
{
public:
    Bilancio_IRRI();
};

class Bilancio_DEFICIT : public FieldSpec
{
public:
    Bilancio_DEFICIT();
};

class Bilancio_RISULTATO : public FieldSpec
{
public:
    Bilancio_RISULTATO();
};

// The balance of the current session: one record per day, in day order.
// Made without arguments it opens the session's work table (its name comes
// from the session state at every construction).
//
// Each field has one accessor pair named after it: the read form returns the
// field of the current record, the write form stores a value there and answers
// whether the driver took it (a number too wide for its field is refused, a
// text longer than its field is cut to the field's width).
class Bilancio : public TableServer
{
public:
    explicit Bilancio(const std::optional<QString> &file = std::nullopt,
        std::optional<bool> shared = std::nullopt, std::optional<bool> readOnly = std::nullopt,
        const std::optional<QStringList> &driver = std::nullopt);

    std::vector<FieldDescription> FieldDesc() const override;
    std::vector<IndexDescription> IndexList() const override;

    QVariant Nprog() const { return describedField(VoceNprog); }
    [[nodiscard]] bool Nprog(const QVariant &value) { return putDescribedField(VoceNprog, value); }
    QVariant Data() const { return describedField(VoceData); }
    [[nodiscard]] bool Data(const QVariant &value) { return putDescribedField(VoceData, value); }
    QVariant Max() const { return describedField(VoceMax); }
    [[nodiscard]] bool Max(const QVariant &value) { return putDescribedField(VoceMax, value); }
    QVariant Min() const { return describedField(VoceMin); }
    [[nodiscard]] bool Min(const QVariant &value) { return putDescribedField(VoceMin, value); }
    QVariant Ra() const { return describedField(VoceRa); }
    [[nodiscard]] bool Ra(const QVariant &value) { return putDescribedField(VoceRa, value); }
    QVariant Et0() const { return describedField(VoceEt0); }
    bool Et0(const QVariant &value) { return putDescribedField(VoceEt0, value); }
    QVariant Et0cd() const { return describedField(VoceEt0cd); }
    bool Et0cd(const QVariant &value) { return putDescribedField(VoceEt0cd, value); }
    QVariant Kc() const { return describedField(VoceKc); }
    [[nodiscard]] bool Kc(const QVariant &value) { return putDescribedField(VoceKc, value); }
    QVariant Etc() const { return describedField(VoceEtc); }
    [[nodiscard]] bool Etc(const QVariant &value) { return putDescribedField(VoceEtc, value); }
    QVariant Pdf() const { return describedField(VocePdf); }
    [[nodiscard]] bool Pdf(const QVariant &value) { return putDescribedField(VocePdf, value); }
    QVariant Etf() const { return describedField(VoceEtf); }
    [[nodiscard]] bool Etf(const QVariant &value) { return putDescribedField(VoceEtf, value); }
    QVariant Prec() const { return describedField(VocePrec); }
    [[nodiscard]] bool Prec(const QVariant &value) { return putDescribedField(VocePrec, value); }
    QVariant Irri() const { return describedField(VoceIrri); }
    [[nodiscard]] bool Irri(const QVariant &value) { return putDescribedField(VoceIrri, value); }
    QVariant Deficit() const { return describedField(VoceDeficit); }
    [[nodiscard]] bool Deficit(const QVariant &value)
    {
        return putDescribedField(VoceDeficit, value);
    }
    QVariant Risultato() const { return describedField(VoceRisultato); }
    [[nodiscard]] bool Risultato(const QVariant &value)
    {
        return putDescribedField(VoceRisultato, value);
    }

protected:
    void PreInit() override;
    void PostInit() override;
    HyperLabel classHyperLabel() const override;

private:
    // The entries of FieldDesc(), in its order.
    enum Voce : int {
        VoceNprog,
        VoceData,
        VoceMax,
        VoceMin,
        VoceRa,
        VoceEt0,
        VoceEt0cd,
        VoceKc,
        VoceEtc,
        VocePdf,
        VoceEtf,
        VocePrec,
        VoceIrri,
        VoceDeficit,
        VoceRisultato,
    };
};

// The fifteen fields of every balance table (work table and archives), in
// their stored order.
DBStructure bilancioStructure();

// Creates an empty balance table at cFile (full path), replacing what is
// there; false when the driver could not make it, with its reason in error.
[[nodiscard]] bool CreaBilancio(const QString &cFile, QString *error = nullptr);
