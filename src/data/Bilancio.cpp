#include "data/Bilancio.h"

#include "data/SessionState.h"
#include "runtime/DBFileSpec.h"

Bilancio_NPROG::Bilancio_NPROG()
    : FieldSpec(HyperLabel { QStringLiteral("NPROG"), QStringLiteral("Nprog"), QString(),
                    QStringLiteral("Bilancio_NPROG") },
        'N', 3, 0)
{
}

Bilancio_DATA::Bilancio_DATA()
    : FieldSpec(HyperLabel { QStringLiteral("DATA"), QStringLiteral("Data"), QString(),
                    QStringLiteral("Bilancio_DATA") },
        'D', 8, 0)
{
}

Bilancio_MAX::Bilancio_MAX()
    : FieldSpec(HyperLabel { QStringLiteral("MAX"), QStringLiteral("Max"), QString(),
                    QStringLiteral("Bilancio_MAX") },
        'N', 4, 1)
{
}

Bilancio_MIN::Bilancio_MIN()
    : FieldSpec(HyperLabel { QStringLiteral("MIN"), QStringLiteral("Min"), QString(),
                    QStringLiteral("Bilancio_MIN") },
        'N', 4, 1)
{
}

Bilancio_RA::Bilancio_RA()
    : FieldSpec(HyperLabel { QStringLiteral("RA"), QStringLiteral("Ra"), QString(),
                    QStringLiteral("Bilancio_RA") },
        'N', 7, 2)
{
}

Bilancio_ET0::Bilancio_ET0()
    : FieldSpec(HyperLabel { QStringLiteral("ET0"), QStringLiteral("Et0"), QString(),
                    QStringLiteral("Bilancio_ET0") },
        'N', 7, 2)
{
}

Bilancio_ET0CD::Bilancio_ET0CD()
    : FieldSpec(HyperLabel { QStringLiteral("ET0CD"), QStringLiteral("Et0cd"), QString(),
                    QStringLiteral("Bilancio_ET0CD") },
        'N', 7, 2)
{
}

Bilancio_KC::Bilancio_KC()
    : FieldSpec(HyperLabel { QStringLiteral("KC"), QStringLiteral("Kc"), QString(),
                    QStringLiteral("Bilancio_KC") },
        'N', 5, 2)
{
}

Bilancio_ETC::Bilancio_ETC()
    : FieldSpec(HyperLabel { QStringLiteral("ETC"), QStringLiteral("Etc"), QString(),
                    QStringLiteral("Bilancio_ETC") },
        'N', 7, 2)
{
}

Bilancio_PDF::Bilancio_PDF()
    : FieldSpec(HyperLabel { QStringLiteral("PDF"), QStringLiteral("Pdf"), QString(),
                    QStringLiteral("Bilancio_PDF") },
        'C', 3, 0)
{
}

Bilancio_ETF::Bilancio_ETF()
    : FieldSpec(HyperLabel { QStringLiteral("ETF"), QStringLiteral("Etf"), QString(),
                    QStringLiteral("Bilancio_ETF") },
        'N', 7, 2)
{
}

Bilancio_PREC::Bilancio_PREC()
    : FieldSpec(HyperLabel { QStringLiteral("PREC"), QStringLiteral("Prec"), QString(),
                    QStringLiteral("Bilancio_PREC") },
        'N', 5, 1)
{
}

Bilancio_IRRI::Bilancio_IRRI()
    : FieldSpec(HyperLabel { QStringLiteral("IRRI"), QStringLiteral("Irri"), QString(),
                    QStringLiteral("Bilancio_IRRI") },
        'N', 5, 1)
{
}

Bilancio_DEFICIT::Bilancio_DEFICIT()
    : FieldSpec(HyperLabel { QStringLiteral("DEFICIT"), QStringLiteral("Deficit"), QString(),
                    QStringLiteral("Bilancio_DEFICIT") },
        'N', 8, 2)
{
}

Bilancio_RISULTATO::Bilancio_RISULTATO()
    : FieldSpec(HyperLabel { QStringLiteral("RISULTATO"), QStringLiteral("Risultato"), QString(),
                    QStringLiteral("Bilancio_RISULTATO") },
        'C', 13, 0)
{
}

Bilancio::Bilancio(const std::optional<QString> &file, std::optional<bool> shared,
    std::optional<bool> readOnly, const std::optional<QStringList> &driver)
{
    cName = QStringLiteral("Bilancio.IRR");
    nOrder = 0;
    Init(file, shared, readOnly, driver);
}

HyperLabel Bilancio::classHyperLabel() const
{
    return HyperLabel { QStringLiteral("Bilancio"), QStringLiteral("Bilancio"), QString(),
        QStringLiteral("Bilancio") };
}

std::vector<FieldDescription> Bilancio::FieldDesc() const
{
    std::vector<FieldDescription> fields;
    fields.push_back(
        { QStringLiteral("NPROG"), QStringLiteral("NPROG"), std::make_unique<Bilancio_NPROG>() });
    fields.push_back(
        { QStringLiteral("DATA"), QStringLiteral("DATA"), std::make_unique<Bilancio_DATA>() });
    fields.push_back(
        { QStringLiteral("MAX"), QStringLiteral("MAX"), std::make_unique<Bilancio_MAX>() });
    fields.push_back(
        { QStringLiteral("MIN"), QStringLiteral("MIN"), std::make_unique<Bilancio_MIN>() });
    fields.push_back(
        { QStringLiteral("RA"), QStringLiteral("RA"), std::make_unique<Bilancio_RA>() });
    fields.push_back(
        { QStringLiteral("ET0"), QStringLiteral("ET0"), std::make_unique<Bilancio_ET0>() });
    fields.push_back(
        { QStringLiteral("ET0CD"), QStringLiteral("ET0CD"), std::make_unique<Bilancio_ET0CD>() });
    fields.push_back(
        { QStringLiteral("KC"), QStringLiteral("KC"), std::make_unique<Bilancio_KC>() });
    fields.push_back(
        { QStringLiteral("ETC"), QStringLiteral("ETC"), std::make_unique<Bilancio_ETC>() });
    fields.push_back(
        { QStringLiteral("PDF"), QStringLiteral("PDF"), std::make_unique<Bilancio_PDF>() });
    fields.push_back(
        { QStringLiteral("ETF"), QStringLiteral("ETF"), std::make_unique<Bilancio_ETF>() });
    fields.push_back(
        { QStringLiteral("PREC"), QStringLiteral("PREC"), std::make_unique<Bilancio_PREC>() });
    fields.push_back(
        { QStringLiteral("IRRI"), QStringLiteral("IRRI"), std::make_unique<Bilancio_IRRI>() });
    fields.push_back({ QStringLiteral("DEFICIT"), QStringLiteral("DEFICIT"),
        std::make_unique<Bilancio_DEFICIT>() });
    fields.push_back({ QStringLiteral("RISULTATO"), QStringLiteral("RISULTATO"),
        std::make_unique<Bilancio_RISULTATO>() });
    return fields;
}

std::vector<IndexDescription> Bilancio::IndexList() const
{
    return {};
}

// Every balance object opens the work table of the session current when it is
// made, in the default data folder.
void Bilancio::PreInit()
{
    cName = session().cFileBilancio + QStringLiteral(".irr");
}

// The computations seek days by date. The date order is built when the
// balance opens (the balance window holds it open for the whole session) and
// kept in step by the driver from then on, so no daily entry waits for it,
// however long the balance.
void Bilancio::PostInit()
{
    if (isOpen())
        prepareMemoryOrder(QStringLiteral("_Field->Data"));
}

DBStructure bilancioStructure()
{
    return {
        { QStringLiteral("NPROG"), 'N', 3, 0 },
        { QStringLiteral("DATA"), 'D', 8, 0 },
        { QStringLiteral("MAX"), 'N', 4, 1 },
        { QStringLiteral("MIN"), 'N', 4, 1 },
        { QStringLiteral("RA"), 'N', 7, 2 },
        { QStringLiteral("ET0"), 'N', 7, 2 },
        { QStringLiteral("ET0CD"), 'N', 7, 2 },
        { QStringLiteral("KC"), 'N', 5, 2 },
        { QStringLiteral("ETC"), 'N', 7, 2 },
        { QStringLiteral("PDF"), 'C', 3, 0 },
        { QStringLiteral("ETF"), 'N', 7, 2 },
        { QStringLiteral("PREC"), 'N', 5, 1 },
        { QStringLiteral("IRRI"), 'N', 5, 1 },
        { QStringLiteral("DEFICIT"), 'N', 8, 2 },
        { QStringLiteral("RISULTATO"), 'C', 13, 0 },
    };
}

bool CreaBilancio(const QString &cFile, QString *error)
{
    DBFileSpec spec;
    const bool made = spec.create(cFile, bilancioStructure());
    if (!made && error)
        *error = spec.error();
    return made;
}
