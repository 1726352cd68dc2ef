#pragma once

#include "data/FieldSpec.h"
#include "data/StrutturaBilancio.h"
#include "data/TableServer.h"

#include "runtime/DBServer.h"

#include <QStringList>
#include <QVariant>
#include <optional>

// The rule of one balance field: named, typed and sized as the field is
// stored, captioned "Max" for MAX, with the help context "Bilancio_MAX".
HyperLabel etichettaCampoBilancio(StrutturaBilancio::Campo campo);

template <StrutturaBilancio::Campo C> class RegolaCampoBilancio : public FieldSpec
{
public:
    RegolaCampoBilancio()
        : FieldSpec(etichettaCampoBilancio(C), StrutturaBilancio::forma(C).tipo,
            StrutturaBilancio::forma(C).lunghezza, StrutturaBilancio::forma(C).decimali)
    {
    }
};

using Bilancio_NPROG = RegolaCampoBilancio<StrutturaBilancio::Nprog>;
using Bilancio_DATA = RegolaCampoBilancio<StrutturaBilancio::Data>;
using Bilancio_MAX = RegolaCampoBilancio<StrutturaBilancio::Max>;
using Bilancio_MIN = RegolaCampoBilancio<StrutturaBilancio::Min>;
using Bilancio_RA = RegolaCampoBilancio<StrutturaBilancio::Ra>;
using Bilancio_ET0 = RegolaCampoBilancio<StrutturaBilancio::Et0>;
using Bilancio_ET0CD = RegolaCampoBilancio<StrutturaBilancio::Et0cd>;
using Bilancio_KC = RegolaCampoBilancio<StrutturaBilancio::Kc>;
using Bilancio_ETC = RegolaCampoBilancio<StrutturaBilancio::Etc>;
using Bilancio_PDF = RegolaCampoBilancio<StrutturaBilancio::Pdf>;
using Bilancio_ETF = RegolaCampoBilancio<StrutturaBilancio::Etf>;
using Bilancio_PREC = RegolaCampoBilancio<StrutturaBilancio::Prec>;
using Bilancio_IRRI = RegolaCampoBilancio<StrutturaBilancio::Irri>;
using Bilancio_DEFICIT = RegolaCampoBilancio<StrutturaBilancio::Deficit>;
using Bilancio_RISULTATO = RegolaCampoBilancio<StrutturaBilancio::Risultato>;

// The balance of the current session: one record per day, in day order.
// Made without arguments it opens the session's work table (its name comes
// from the session state at every construction).
//
// Each field has one accessor pair named after it: the read form returns the
// field of the current record, the write form stores a value there and answers
// whether the driver took it (a number too wide for its field is refused, a
// text longer than its field is cut to the field's width). The entries of
// FieldDesc() are the fields of StrutturaBilancio, in their order.
class Bilancio : public TableServer
{
public:
    explicit Bilancio(const std::optional<QString> &file = std::nullopt,
        std::optional<bool> shared = std::nullopt, std::optional<bool> readOnly = std::nullopt,
        const std::optional<QStringList> &driver = std::nullopt);

    std::vector<FieldDescription> FieldDesc() const override;
    std::vector<IndexDescription> IndexList() const override;

    QVariant Nprog() const { return describedField(StrutturaBilancio::Nprog); }
    [[nodiscard]] bool Nprog(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Nprog, value);
    }
    QVariant Data() const { return describedField(StrutturaBilancio::Data); }
    [[nodiscard]] bool Data(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Data, value);
    }
    QVariant Max() const { return describedField(StrutturaBilancio::Max); }
    [[nodiscard]] bool Max(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Max, value);
    }
    QVariant Min() const { return describedField(StrutturaBilancio::Min); }
    [[nodiscard]] bool Min(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Min, value);
    }
    QVariant Ra() const { return describedField(StrutturaBilancio::Ra); }
    [[nodiscard]] bool Ra(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Ra, value);
    }
    QVariant Et0() const { return describedField(StrutturaBilancio::Et0); }
    [[nodiscard]] bool Et0(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Et0, value);
    }
    QVariant Et0cd() const { return describedField(StrutturaBilancio::Et0cd); }
    [[nodiscard]] bool Et0cd(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Et0cd, value);
    }
    QVariant Kc() const { return describedField(StrutturaBilancio::Kc); }
    [[nodiscard]] bool Kc(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Kc, value);
    }
    QVariant Etc() const { return describedField(StrutturaBilancio::Etc); }
    [[nodiscard]] bool Etc(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Etc, value);
    }
    QVariant Pdf() const { return describedField(StrutturaBilancio::Pdf); }
    [[nodiscard]] bool Pdf(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Pdf, value);
    }
    QVariant Etf() const { return describedField(StrutturaBilancio::Etf); }
    [[nodiscard]] bool Etf(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Etf, value);
    }
    QVariant Prec() const { return describedField(StrutturaBilancio::Prec); }
    [[nodiscard]] bool Prec(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Prec, value);
    }
    QVariant Irri() const { return describedField(StrutturaBilancio::Irri); }
    [[nodiscard]] bool Irri(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Irri, value);
    }
    QVariant Deficit() const { return describedField(StrutturaBilancio::Deficit); }
    [[nodiscard]] bool Deficit(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Deficit, value);
    }
    QVariant Risultato() const { return describedField(StrutturaBilancio::Risultato); }
    [[nodiscard]] bool Risultato(const QVariant &value)
    {
        return putDescribedField(StrutturaBilancio::Risultato, value);
    }

protected:
    void PreInit() override;
    void PostInit() override;
    HyperLabel classHyperLabel() const override;
};

// The fifteen fields of every balance table (work table and archives), in
// their stored order, as StrutturaBilancio gives them.
DBStructure bilancioStructure();

// The key expression of the balance's date order, the order every seek by
// day goes through.
QString chiaveData();

// Creates an empty balance table at cFile (full path), replacing what is
// there; false when the driver could not make it, with its reason in error.
[[nodiscard]] bool CreaBilancio(const QString &cFile, QString *error = nullptr);
