#include "views/BilancioModel.h"

#include "data/StrutturaBilancio.h"
#include "gui/DialogStyle.h"
#include "runtime/XBaseFunctions.h"

#include <algorithm>

namespace {

struct DatiColonna
{
    const char *caption;
    StrutturaBilancio::Campo campo; // the field it reads (columns Prec and Irri: PREC, IRRI)
    int larghezza;
    const char *campione; // the widest text the column commonly shows
};

// In table order; the widths are in characters.
constexpr DatiColonna datiColonne[BilancioModel::NumeroColonne] = {
    { "Nr.G.", StrutturaBilancio::Nprog, 5, "366" },
    { "Data", StrutturaBilancio::Data, 8, "00/00/0000" },
    { "Max", StrutturaBilancio::Max, 5, "-10.0" },
    { "Min", StrutturaBilancio::Min, 5, "-10.0" },
    { "Ra", StrutturaBilancio::Ra, 5, "40.00" },
    { "Et0", StrutturaBilancio::Et0, 4, "10.00" },
    { "Et0cd", StrutturaBilancio::Et0cd, 5, "10.00" },
    { "Kc", StrutturaBilancio::Kc, 4, "1.20" },
    { "Etc", StrutturaBilancio::Etc, 5, "10.00" },
    { "Pdf", StrutturaBilancio::Pdf, 5, "ASS" },
    { "Etf", StrutturaBilancio::Etf, 4, "10.00" },
    { "Prec", StrutturaBilancio::Prec, 5, "100.0" },
    { "Irri", StrutturaBilancio::Irri, 5, "100.0" },
    // A dry season runs the deficit past a thousand millimetres.
    { "Deficit", StrutturaBilancio::Deficit, 6, "-9999.99" },
    { "Risultato", StrutturaBilancio::Risultato, 13, "**  PREPARATI" },
};

// Every row stands at its column's place, which is its field's place in the
// stored order: a column added to the enumeration and not here, or rows out
// of order, do not compile.
constexpr bool inOrdine()
{
    for (int c = 0; c < BilancioModel::NumeroColonne; ++c) {
        if (datiColonne[c].campo != StrutturaBilancio::Campo(c) || datiColonne[c].caption == nullptr
            || datiColonne[c].larghezza <= 0 || datiColonne[c].campione == nullptr)
            return false;
    }
    return true;
}
static_assert(inOrdine(), "the grid's columns and the balance's fields have drifted apart");

// A number shows with its field's decimals; -1 for text and dates.
int decimali(BilancioModel::Colonna colonna)
{
    const StrutturaBilancio::Forma &f = StrutturaBilancio::forma(datiColonne[colonna].campo);
    return f.tipo == 'N' ? f.decimali : -1;
}

const QColor verdeAcqua(0, 128, 128);
const QColor verdeScuro(0, 74, 74);

} // namespace

BilancioModel::BilancioModel(DBServer &server, QObject *parent)
    : TableGridModel(
        server, colonneDellaGriglia(colonneDelLivello(QStringLiteral("Amministratore"))), parent)
    , m_colonne(colonneDelLivello(QStringLiteral("Amministratore")))
{
}

std::vector<TableGridColumn> BilancioModel::colonneDellaGriglia(const std::vector<Colonna> &colonne)
{
    std::vector<TableGridColumn> griglia;
    for (const Colonna colonna : colonne) {
        griglia.emplace_back(campo(colonna), caption(colonna), larghezza(colonna), false,
            decimali(colonna), [colonna](const QVariant &v) { return testoCella(v, colonna); });
        griglia.back().sample = testoCampione(colonna);
    }
    return griglia;
}

void BilancioModel::setColonne(const std::vector<Colonna> &colonne)
{
    m_colonne = colonne;
    setColumns(colonneDellaGriglia(colonne));
}

int BilancioModel::colonnaDi(Colonna colonna) const
{
    const auto it = std::find(m_colonne.begin(), m_colonne.end(), colonna);
    return it == m_colonne.end() ? -1 : int(it - m_colonne.begin());
}

std::vector<BilancioModel::Colonna> BilancioModel::colonneDelLivello(const QString &abilitazione)
{
    if (abilitazione == QLatin1String("Amministratore")) {
        std::vector<Colonna> tutte;
        for (int c = 0; c < NumeroColonne; ++c)
            tutte.push_back(static_cast<Colonna>(c));
        return tutte;
    }
    return { colonneOperatore.begin(), colonneOperatore.end() };
}

QString BilancioModel::caption(Colonna colonna)
{
    return QString::fromLatin1(datiColonne[colonna].caption);
}

QString BilancioModel::campo(Colonna colonna)
{
    return StrutturaBilancio::nome(datiColonne[colonna].campo);
}

Qt::Alignment BilancioModel::allineamento(Colonna colonna)
{
    if (decimali(colonna) < 0 && colonna != Data)
        return Qt::AlignLeft;
    return Qt::AlignRight;
}

int BilancioModel::larghezza(Colonna colonna)
{
    return datiColonne[colonna].larghezza;
}

QString BilancioModel::testoCampione(Colonna colonna)
{
    return QString::fromLatin1(datiColonne[colonna].campione);
}

QColor BilancioModel::sfondo(Colonna colonna)
{
    switch (colonna) {
    case Deficit:
        return verdeScuro;
    case Risultato:
        return DialogStyle::white;
    default:
        return verdeAcqua;
    }
}

QColor BilancioModel::testo(Colonna colonna)
{
    return colonna == Risultato ? verdeScuro : DialogStyle::white;
}

QVariant BilancioModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Colonna colonna = m_colonne[size_t(index.column())];
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(allineamento(colonna) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return sfondo(colonna);
    case Qt::ForegroundRole:
        return testo(colonna);
    case Qt::DisplayRole:
        return TableGridModel::data(index, role);
    default:
        // Nothing to edit: the balance changes only through the window's dialogs.
        return {};
    }
}

QString BilancioModel::testoCella(const QVariant &v, Colonna colonna)
{
    if (v.isNull())
        return colonna == Preci || colonna == Irrig ? QStringLiteral(" ") : QString();
    switch (colonna) {
    case Data:
        return v.toDate().isValid() ? DToC(v.toDate()) : QString();
    case Pdf:
    case Risultato:
        return v.toString();
    case Preci:
    case Irrig:
        // A day without rain or irrigation shows a blank cell, not a zero.
        return v.toDouble() > 0 ? QString::number(v.toDouble(), 'f', decimali(colonna))
                                : QStringLiteral(" ");
    default: {
        const QString numero = QString::number(v.toDouble(), 'f', decimali(colonna));
        // A value that rounds to zero shows without a sign.
        return numero.toDouble() == 0 ? QString(numero).remove(QLatin1Char('-')) : numero;
    }
    }
}
