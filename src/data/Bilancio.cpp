#include "data/Bilancio.h"

#include "data/SessionState.h"
#include "runtime/DBFileSpec.h"

#include <utility>

HyperLabel etichettaCampoBilancio(StrutturaBilancio::Campo campo)
{
    const QString nome = StrutturaBilancio::nome(campo);
    return HyperLabel { nome, nome.left(1) + nome.mid(1).toLower(), QString(),
        QStringLiteral("Bilancio_") + nome };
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

namespace {
// Each field's description with the rule of its own type (Bilancio_MAX for
// MAX), as a caller that asks for one field's rule by its class gets it.
template <std::size_t... I>
std::vector<FieldDescription> descrizioniCampi(std::index_sequence<I...>)
{
    std::vector<FieldDescription> campi;
    (campi.push_back({ StrutturaBilancio::nome(StrutturaBilancio::Campo(I)),
         StrutturaBilancio::nome(StrutturaBilancio::Campo(I)),
         std::make_unique<RegolaCampoBilancio<StrutturaBilancio::Campo(I)>>() }),
        ...);
    return campi;
}
} // namespace

std::vector<FieldDescription> Bilancio::FieldDesc() const
{
    return descrizioniCampi(std::make_index_sequence<StrutturaBilancio::NumeroCampi>());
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
        prepareMemoryOrder(chiaveData());
}

DBStructure bilancioStructure()
{
    DBStructure struttura;
    for (const StrutturaBilancio::Forma &f : StrutturaBilancio::forme)
        struttura.push_back(StrutturaBilancio::campoDbf(f.campo));
    return struttura;
}

QString chiaveData()
{
    return QStringLiteral("_Field->") + StrutturaBilancio::nome(StrutturaBilancio::Data);
}

bool CreaBilancio(const QString &cFile, QString *error)
{
    DBFileSpec spec;
    const bool made = spec.create(cFile, bilancioStructure());
    if (!made && error)
        *error = spec.error();
    return made;
}
