#include "gui/TableGridModel.h"

#include "gui/Beep.h"
#include "runtime/DbfFormat.h"
#include "runtime/RuntimeSettings.h"
#include "runtime/XBaseFunctions.h"

#include <QLocale>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

TableGridModel::TableGridModel(
    DBServer &server, std::vector<TableGridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_server(server)
    , m_columns(std::move(columns))
{
    connect(&m_server, &DBServer::notified, this, &TableGridModel::onNotified);
    reread();
    followServer();
}

TableGridModel::~TableGridModel()
{
    disconnect(&m_server, nullptr, this, nullptr);
}

void TableGridModel::setColumns(std::vector<TableGridColumn> columns)
{
    const QScopedValueRollback guard(m_updating, true);
    beginResetModel();
    m_columns = std::move(columns);
    forgetAll();
    resolveFields();
    endResetModel();
    emit currentRowChanged(m_currentRow);
}

int TableGridModel::columnOf(const QString &field) const
{
    for (int c = 0; c < int(m_columns.size()); ++c) {
        if (m_columns[size_t(c)].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void TableGridModel::resolveFields()
{
    const DBStructure structure = m_server.isOpen() ? m_server.dbStruct() : DBStructure();
    m_fields.assign(m_columns.size(), DBField());
    for (size_t c = 0; c < m_columns.size(); ++c) {
        for (const DBField &f : structure) {
            if (f.name.compare(m_columns[c].field, Qt::CaseInsensitive) == 0)
                m_fields[c] = f;
        }
    }
}

int TableGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_recNo.size());
}

int TableGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const size_t c = size_t(index.column());
    if (m_columns[c].editable && !m_fields[c].name.isEmpty() && !m_server.isReadOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
            return section + 1;
        return {};
    }
    if (section < 0 || section >= columnCount())
        return {};
    // The caption alone: a column carries no description, and its field's
    // name means nothing to the user, so pointing at it shows no tooltip.
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].caption;
    return {};
}

QVariant TableGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int column = index.column();
    const DBField &field = m_fields[size_t(column)];
    switch (role) {
    case Qt::DisplayRole:
        return text(column, value(index.row(), column));
    case Qt::EditRole:
        return editText(column, value(index.row(), column));
    case Qt::TextAlignmentRole:
        if (field.type == 'N' || field.type == 'F' || field.type == 'D')
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case FieldLengthRole:
        return field.type == 'C' ? field.length : 0;
    case NumberFieldRole:
        return field.type == 'N' || field.type == 'F';
    default:
        return {};
    }
}

QString TableGridModel::standardText(const DBField &field, const QVariant &value, int decimals)
{
    if (value.isNull())
        return QString();
    switch (field.type) {
    case 'N':
    case 'F': {
        // Always the number itself: a cell wider than the field's text shows
        // every digit rather than the asterisks of an overflowing Str().
        const int shown = decimals >= 0 ? decimals : field.decimals;
        // Rounded half away from zero, as the program's own numbers are.
        const QString number = QString::number(Round(value.toDouble(), shown), 'f', shown);
        // A value that rounds to zero shows without a sign.
        return number.toDouble() == 0 ? QString(number).remove(QLatin1Char('-')) : number;
    }
    case 'D':
        return value.toDate().isValid() ? DToC(value.toDate()) : QString();
    case 'L':
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default: {
        QString s = value.toString();
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    }
    }
}

QString TableGridModel::text(int column, const QVariant &v) const
{
    const TableGridColumn &c = m_columns[size_t(column)];
    if (c.display)
        return c.display(v);
    return standardText(m_fields[size_t(column)], v, c.decimals);
}

QString TableGridModel::editText(int column, const QVariant &v) const
{
    // What the user edits is the value at the field's full precision.
    return standardText(m_fields[size_t(column)], v);
}

QVariant TableGridModel::value(int r, int column) const
{
    // A file cut short, or longer than its header says, is said when the
    // grid first shows it, once its window listens.
    if (!m_damageSaid && !m_server.damage().isEmpty())
        sayDamaged(m_server.damage());
    const QString &name = m_fields[size_t(column)].name;
    if (name.isEmpty())
        return {};
    // The current record may hold writes not yet flushed: read it from the
    // server itself, which does not move it. While a dialog works with the
    // notices off the server may stand elsewhere: hence the record number.
    if (r == m_currentRow && !m_server.eof() && m_server.recNo() == m_recNo[size_t(r)]) {
        const int damagedBefore = m_server.damagedReads();
        const QVariant v = m_server.fieldGet(name);
        checkDamage(m_server, damagedBefore);
        return v;
    }
    const Row *cached = row(r);
    return cached ? (*cached)[size_t(column)] : QVariant();
}

const TableGridModel::Row *TableGridModel::row(int r) const
{
    if (r < 0 || r >= int(m_recNo.size()))
        return nullptr;
    const int block = r / RowsPerBlock;
    auto it = m_cache.find(block);
    if (it == m_cache.end()) {
        std::vector<Row> rows;
        const int first = block * RowsPerBlock;
        const int last = std::min<int>(first + RowsPerBlock, int(m_recNo.size()));
        rows.reserve(size_t(last - first));
        for (int i = first; i < last; ++i)
            rows.push_back(readRow(m_recNo[size_t(i)]));
        if (int(m_cache.size()) >= BlocksCached) {
            m_cache.erase(m_blockUse.front());
            m_blockUse.erase(m_blockUse.begin());
        }
        it = m_cache.emplace(block, std::move(rows)).first;
    }
    m_blockUse.erase(std::remove(m_blockUse.begin(), m_blockUse.end(), block), m_blockUse.end());
    m_blockUse.push_back(block);
    const std::vector<Row> &rows = it->second;
    const size_t i = size_t(r - block * RowsPerBlock);
    return i < rows.size() ? &rows[i] : nullptr;
}

TableGridModel::Row TableGridModel::readRow(int recNo) const
{
    Row r(m_columns.size());
    const int failedBefore = m_reader.failedReads();
    if (!m_reader.goTo(recNo)) {
        // A row the file does not give shows blank, and is said once, as a
        // damaged value is: never passed off as a row of blanks.
        if (m_reader.failedReads() > failedBefore)
            sayDamaged(m_reader.status());
        return r;
    }
    const int damagedBefore = m_reader.damagedReads();
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (!m_fields[c].name.isEmpty())
            r[c] = m_reader.fieldGet(m_fields[c].name);
    }
    checkDamage(m_reader, damagedBefore);
    ++m_rowsRead;
    return r;
}

void TableGridModel::checkDamage(const DBServer &server, int damagedBefore) const
{
    if (server.damagedReads() > damagedBefore)
        sayDamaged(server.status());
}

void TableGridModel::sayDamaged(const QString &message) const
{
    if (m_damageSaid || message.isEmpty())
        return;
    m_damageSaid = true;
    // Found while the grid asks for data, itself a const affair.
    emit const_cast<TableGridModel *>(this)->failed(message);
}

void TableGridModel::forgetRow(int r)
{
    const int block = r / RowsPerBlock;
    m_cache.erase(block);
    m_blockUse.erase(std::remove(m_blockUse.begin(), m_blockUse.end(), block), m_blockUse.end());
}

void TableGridModel::forgetAll()
{
    m_cache.clear();
    m_blockUse.clear();
}

int TableGridModel::rowOfRecNo(int recNo) const
{
    const auto it = std::lower_bound(m_recNo.begin(), m_recNo.end(), recNo);
    return it != m_recNo.end() && *it == recNo ? int(it - m_recNo.begin()) : -1;
}

int TableGridModel::recNoOfRow(int r) const
{
    return r >= 0 && r < int(m_recNo.size()) ? m_recNo[size_t(r)] : 0;
}

void TableGridModel::reread()
{
    beginResetModel();
    forgetAll();
    m_recNo.clear();
    int failedBefore = 0;
    if (m_server.isOpen()) {
        // Beside the server rather than a second open of the file: a table
        // the window holds exclusively keeps every other open out.
        if ((!m_reader.isOpen() || m_reader.filePath() != m_server.filePath())
            && m_reader.openBeside(m_server))
            m_damageSaid = false; // another table: its own damage is news
        // Only the record numbers: the fields are read when a row is shown; a
        // reader refused beside the server is closed and lists none.
        failedBefore = m_reader.failedReads();
        m_recNo = m_reader.liveRecords();
    } else {
        m_reader.close();
    }
    resolveFields();
    m_currentRow = -1;
    endResetModel();
    // A record the file does not give ends the list: said, once, as damage is.
    if (m_reader.isOpen() && m_reader.failedReads() > failedBefore)
        sayDamaged(m_reader.status());
}

void TableGridModel::followServer()
{
    const int r = m_server.isOpen() && !m_server.eof() ? rowOfRecNo(m_server.recNo()) : -1;
    m_currentRow = r;
    emit currentRowChanged(r);
}

void TableGridModel::goToRow(int r)
{
    // While rows come and go the grid may move its own current row: that is
    // no choice of the user and must not move the server.
    if (m_updating || r == m_currentRow || r < 0 || r >= int(m_recNo.size()))
        return;
    // Refused when the record being left keeps a change the file did not
    // take (the server stays there) or the row cannot be read: the user
    // hears why.
    if (!m_server.goTo(m_recNo[size_t(r)])) {
        emit failed(m_server.status());
        followServer();
        return;
    }
    // The move is normally notified; follow it anyway when notices are off.
    if (m_currentRow != r)
        followServer();
}

QVariant TableGridModel::valueToWrite(int column, const QVariant &edited, bool &ok) const
{
    const DBField &field = m_fields[size_t(column)];
    const QString t = edited.toString().trimmed();
    QVariant v;
    ok = true;
    switch (field.type) {
    case 'N':
    case 'F':
        if (edited.typeId() == QMetaType::Double || edited.typeId() == QMetaType::Int) {
            v = edited.toDouble();
        } else if (!t.isEmpty()) {
            // Both decimal marks are taken: the keypad of an Italian keyboard
            // types a comma.
            v = QLocale::c().toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        }
        break;
    case 'D':
        if (edited.typeId() == QMetaType::QDate) {
            v = edited.toDate();
        } else if (!t.isEmpty() && t != QStringLiteral("/  /")) {
            v = CToD(t);
            ok = v.toDate().isValid();
        } else {
            v = QDate();
        }
        break;
    case 'L': {
        const QString u = t.toUpper();
        if (edited.typeId() == QMetaType::Bool)
            v = edited.toBool();
        else if (u == QLatin1String("T") || u == QLatin1String("S") || u == QLatin1String("Y"))
            v = true;
        else if (u == QLatin1String("F") || u == QLatin1String("N") || u.isEmpty())
            v = false;
        else
            ok = false;
        break;
    }
    default:
        v = edited.toString();
        // The driver would cut a longer text; the user would not see it go.
        ok = v.toString().size() <= field.length;
        break;
    }
    if (!ok)
        return {};
    // The driver's own test of the value, on a scratch record, so that a
    // refusal is the grid's beep and not the driver's error box.
    QByteArray scratch(field.length, ' ');
    QString why;
    ok = DbfFormat::encode(field, v, scratch.data(), why);
    // The driver fits a number into a narrow field by giving up decimals,
    // rounding it: a typed value the field cannot hold as typed is refused
    // instead (1234.5 in a field of five is not 1235, 0.0000000001 is not
    // 0.00). The field's text is read back with the driver's own reader and
    // must be the very number typed.
    if (ok && (field.type == 'N' || field.type == 'F') && !v.isNull()) {
        double stored = 0.0;
        ok = DbfFormat::readNumber(scratch.constData(), int(scratch.size()), stored)
            && stored == v.toDouble();
    }
    return ok ? v : QVariant();
}

bool TableGridModel::setData(const QModelIndex &index, const QVariant &edited, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || !(flags(index) & Qt::ItemIsEditable))
        return false;
    bool ok = false;
    const QVariant v = valueToWrite(index.column(), edited, ok);
    if (!ok) {
        Beep::play();
        return false;
    }
    // The edit goes to the record of its row, wherever the server stands.
    const int recNo = m_recNo[size_t(index.row())];
    if (m_server.eof() || m_server.recNo() != recNo) {
        if (!m_server.goTo(recNo)) {
            emit failed(m_server.status());
            return false;
        }
        if (m_currentRow != index.row())
            followServer();
    }
    if (!m_server.fieldPut(m_fields[size_t(index.column())].name, v)) {
        Beep::play();
        return false;
    }
    // The value was taken; a file that does not take it is a failure to
    // tell, not a value to beep at. The change stays pending on the record.
    const bool committed = m_server.commit();
    forgetRow(index.row());
    emit dataChanged(index, index);
    if (!committed)
        emit failed(m_server.status());
    return committed;
}

void TableGridModel::onNotified(int code)
{
    const QScopedValueRollback guard(m_updating, true);
    switch (code) {
    case NotifyFieldChange:
        if (m_currentRow >= 0) {
            forgetRow(m_currentRow);
            emit dataChanged(index(m_currentRow, 0), index(m_currentRow, columnCount() - 1));
        }
        break;
    case NotifyRecordChange:
    case NotifyGoTop:
    case NotifyGoBottom:
        followServer();
        break;
    case NotifyAppend: {
        const int recNo = m_server.recNo();
        if (m_recNo.empty() || recNo > m_recNo.back()) {
            const int r = int(m_recNo.size());
            // The last block may be cached without the new row.
            forgetRow(r);
            beginInsertRows(QModelIndex(), r, r);
            m_recNo.push_back(recNo);
            endInsertRows();
        } else {
            reread();
        }
        followServer();
        break;
    }
    case NotifyDelete: {
        const int r = rowOfRecNo(m_server.recNo());
        if (r >= 0 && RuntimeSettings::deletedHidden()) {
            beginRemoveRows(QModelIndex(), r, r);
            m_recNo.erase(m_recNo.begin() + r);
            forgetAll();
            m_currentRow = -1;
            endRemoveRows();
            emit currentRowChanged(-1);
        } else if (r >= 0) {
            forgetRow(r);
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        }
        break;
    }
    case NotifyFileChange:
        reread();
        followServer();
        break;
    case NotifyClose:
        beginResetModel();
        m_recNo.clear();
        forgetAll();
        m_reader.close();
        m_currentRow = -1;
        endResetModel();
        emit currentRowChanged(-1);
        break;
    default:
        break;
    }
}
