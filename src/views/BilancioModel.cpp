#include "views/BilancioModel.h"

#include "gui/DialogStyle.h"
#include "runtime/RuntimeSettings.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace {

struct DatiColonna
{
    const char *caption;
    const char *campo; // the field it reads (columns Prec and Irri: PREC, IRRI)
    int larghezza;
    int decimali; // -1 for text and dates
    const char *campione; // the widest text the column commonly shows
};

// In table order; the widths are in characters.
constexpr DatiColonna datiColonne[BilancioModel::NumeroColonne] = {
    { "Nr.G.", "NPROG", 5, 0, "366" },
    { "Data", "DATA", 8, -1, "00/00/0000" },
    { "Max", "MAX", 5, 1, "-10.0" },
    { "Min", "MIN", 5, 1, "-10.0" },
    { "Ra", "RA", 5, 2, "40.00" },
    { "Et0", "ET0", 4, 2, "10.00" },
    { "Et0cd", "ET0CD", 5, 2, "10.00" },
    { "Kc", "KC", 4, 2, "1.20" },
    { "Etc", "ETC", 5, 2, "10.00" },
    { "Pdf", "PDF", 5, -1, "ASS" },
    { "Etf", "ETF", 4, 2, "10.00" },
    { "Prec", "PREC", 5, 1, "100.0" },
    { "Irri", "IRRI", 5, 1, "100.0" },
    // A dry season runs the deficit past a thousand millimetres.
    { "Deficit", "DEFICIT", 6, 2, "-9999.99" },
    { "Risultato", "RISULTATO", 13, -1, "**  PREPARATI" },
};

const QColor verdeAcqua(0, 128, 128);
const QColor verdeScuro(0, 74, 74);

} // namespace

BilancioModel::BilancioModel(DBServer &server, QObject *parent)
    : QAbstractTableModel(parent)
    , m_server(server)
{
    for (int c = 0; c < NumeroColonne; ++c)
        m_colonne.push_back(static_cast<Colonna>(c));
    connect(&m_server, &DBServer::notified, this, &BilancioModel::onNotified);
    rileggi();
    seguiServer();
}

BilancioModel::~BilancioModel()
{
    disconnect(&m_server, nullptr, this, nullptr);
}

void BilancioModel::setColonne(const std::vector<Colonna> &colonne)
{
    const QScopedValueRollback guard(m_inAggiornamento, true);
    beginResetModel();
    m_colonne = colonne;
    endResetModel();
    emit rigaCorrenteChanged(m_rigaCorrente);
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
    return { Nprog, Data, Max, Min, Pdf, Preci, Irrig, Deficit, Risultato };
}

QString BilancioModel::caption(Colonna colonna)
{
    return QString::fromLatin1(datiColonne[colonna].caption);
}

QString BilancioModel::campo(Colonna colonna)
{
    return QString::fromLatin1(datiColonne[colonna].campo);
}

Qt::Alignment BilancioModel::allineamento(Colonna colonna)
{
    if (datiColonne[colonna].decimali < 0 && colonna != Data)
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

int BilancioModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_recNo.size());
}

int BilancioModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colonne.size());
}

Qt::ItemFlags BilancioModel::flags(const QModelIndex &index) const
{
    // Read-only: the balance changes only through the window's dialogs.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant BilancioModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
            return section + 1;
        return {};
    }
    if (section < 0 || section >= columnCount())
        return {};
    const Colonna colonna = m_colonne[section];
    switch (role) {
    case Qt::DisplayRole:
        return caption(colonna);
    default:
        return {};
    }
}

QVariant BilancioModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Colonna colonna = m_colonne[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return testoCella(valore(index.row(), colonna), colonna);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(allineamento(colonna) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return sfondo(colonna);
    case Qt::ForegroundRole:
        return testo(colonna);
    default:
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
        return v.toDouble() > 0 ? QString::number(v.toDouble(), 'f', 1) : QStringLiteral(" ");
    default: {
        const QString numero = QString::number(v.toDouble(), 'f', datiColonne[colonna].decimali);
        // A value that rounds to zero shows without a sign.
        return numero.toDouble() == 0 ? QString(numero).remove(QLatin1Char('-')) : numero;
    }
    }
}

QVariant BilancioModel::valore(int row, Colonna colonna) const
{
    const char *campo = datiColonne[colonna].campo;
    // The current record may hold writes not yet flushed: read it from the
    // server itself, which does not move it. While a dialog works with the
    // notices off the server may stand elsewhere: hence the record number.
    if (row == m_rigaCorrente && !m_server.eof() && m_server.recNo() == m_recNo[row])
        return m_server.fieldGet(QLatin1String(campo));
    const Riga *r = riga(row);
    return r ? (*r)[colonna] : QVariant();
}

const BilancioModel::Riga *BilancioModel::riga(int row) const
{
    if (row < 0 || row >= int(m_recNo.size()))
        return nullptr;
    const int blocco = row / RigheBlocco;
    auto it = m_cache.find(blocco);
    if (it == m_cache.end()) {
        std::vector<Riga> righe;
        const int primo = blocco * RigheBlocco;
        const int ultimo = std::min<int>(primo + RigheBlocco, int(m_recNo.size()));
        righe.reserve(ultimo - primo);
        for (int r = primo; r < ultimo; ++r)
            righe.push_back(leggiRiga(m_recNo[r]));
        if (int(m_cache.size()) >= BlocchiInCache) {
            m_cache.erase(m_usoBlocchi.front());
            m_usoBlocchi.erase(m_usoBlocchi.begin());
        }
        it = m_cache.emplace(blocco, std::move(righe)).first;
    }
    m_usoBlocchi.erase(
        std::remove(m_usoBlocchi.begin(), m_usoBlocchi.end(), blocco), m_usoBlocchi.end());
    m_usoBlocchi.push_back(blocco);
    const std::vector<Riga> &righe = it->second;
    const size_t i = size_t(row - blocco * RigheBlocco);
    return i < righe.size() ? &righe[i] : nullptr;
}

BilancioModel::Riga BilancioModel::leggiRiga(int recNo) const
{
    Riga riga;
    if (!m_lettore.goTo(recNo))
        return riga;
    for (int c = 0; c < NumeroColonne; ++c)
        riga[c] = m_lettore.fieldGet(QLatin1String(datiColonne[c].campo));
    ++m_righeLette;
    return riga;
}

void BilancioModel::dimenticaRiga(int row)
{
    const int blocco = row / RigheBlocco;
    m_cache.erase(blocco);
    m_usoBlocchi.erase(
        std::remove(m_usoBlocchi.begin(), m_usoBlocchi.end(), blocco), m_usoBlocchi.end());
}

int BilancioModel::rigaDiRecNo(int recNo) const
{
    const auto it = std::lower_bound(m_recNo.begin(), m_recNo.end(), recNo);
    return it != m_recNo.end() && *it == recNo ? int(it - m_recNo.begin()) : -1;
}

void BilancioModel::rileggi()
{
    beginResetModel();
    m_cache.clear();
    m_usoBlocchi.clear();
    m_recNo.clear();
    if (m_server.isOpen()) {
        if (!m_lettore.isOpen() || m_lettore.filePath() != m_server.filePath())
            m_lettore.open(m_server.filePath(), true, true);
        // Only the record numbers: the fields are read when a row is shown.
        for (m_lettore.goTop(); !m_lettore.eof(); m_lettore.skip())
            m_recNo.push_back(m_lettore.recNo());
    } else {
        m_lettore.close();
    }
    m_rigaCorrente = -1;
    endResetModel();
}

void BilancioModel::seguiServer()
{
    const int row = m_server.isOpen() && !m_server.eof() ? rigaDiRecNo(m_server.recNo()) : -1;
    m_rigaCorrente = row;
    emit rigaCorrenteChanged(row);
}

void BilancioModel::vaiARiga(int row)
{
    // While rows come and go the grid may move its own current row: that is
    // no choice of the user and must not move the server.
    if (m_inAggiornamento || row == m_rigaCorrente || row < 0 || row >= int(m_recNo.size()))
        return;
    m_server.goTo(m_recNo[row]);
    // The move is normally notified; follow it anyway when notices are off.
    if (m_rigaCorrente != row)
        seguiServer();
}

void BilancioModel::onNotified(int code)
{
    const QScopedValueRollback guard(m_inAggiornamento, true);
    switch (code) {
    case NotifyFieldChange:
        if (m_rigaCorrente >= 0) {
            dimenticaRiga(m_rigaCorrente);
            emit dataChanged(index(m_rigaCorrente, 0), index(m_rigaCorrente, columnCount() - 1));
        }
        break;
    case NotifyRecordChange:
    case NotifyGoTop:
    case NotifyGoBottom:
        seguiServer();
        break;
    case NotifyAppend: {
        const int recNo = m_server.recNo();
        if (m_recNo.empty() || recNo > m_recNo.back()) {
            const int row = int(m_recNo.size());
            // The last block may be cached without the new row.
            dimenticaRiga(row);
            beginInsertRows(QModelIndex(), row, row);
            m_recNo.push_back(recNo);
            endInsertRows();
        } else {
            rileggi();
        }
        seguiServer();
        break;
    }
    case NotifyDelete: {
        const int row = rigaDiRecNo(m_server.recNo());
        if (row >= 0 && RuntimeSettings::deletedHidden()) {
            beginRemoveRows(QModelIndex(), row, row);
            m_recNo.erase(m_recNo.begin() + row);
            m_cache.clear();
            m_usoBlocchi.clear();
            m_rigaCorrente = -1;
            endRemoveRows();
            emit rigaCorrenteChanged(-1);
        } else if (row >= 0) {
            dimenticaRiga(row);
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        }
        break;
    }
    case NotifyFileChange:
        rileggi();
        seguiServer();
        break;
    case NotifyClose:
        beginResetModel();
        m_recNo.clear();
        m_cache.clear();
        m_usoBlocchi.clear();
        m_lettore.close();
        m_rigaCorrente = -1;
        endResetModel();
        emit rigaCorrenteChanged(-1);
        break;
    default:
        break;
    }
}
