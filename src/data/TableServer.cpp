#include "data/TableServer.h"

#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QDir>
#include <QFileInfo>

TableServer::~TableServer() = default;

const DataField *TableServer::dataField(int pos) const
{
    if (pos < 1 || pos > int(m_dataFields.size()))
        return nullptr;
    return m_dataFields[pos - 1].get();
}

FieldSpec *TableServer::fieldSpec(int pos) const
{
    const DataField *field = dataField(pos);
    return field ? field->fieldSpec() : nullptr;
}

int TableServer::describedPos(int entry) const
{
    if (m_describedBinding != binding() || entry < 0 || entry >= int(m_describedPos.size()))
        return 0;
    return m_describedPos[size_t(entry)];
}

QVariant TableServer::describedField(int entry) const
{
    if (const int pos = describedPos(entry))
        return fieldGet(pos);
    return entry >= 0 && entry < int(m_describedNames.size())
        ? fieldGet(m_describedNames[size_t(entry)])
        : QVariant();
}

bool TableServer::putDescribedField(int entry, const QVariant &value)
{
    if (const int pos = describedPos(entry))
        return fieldPut(pos, value);
    return entry >= 0 && entry < int(m_describedNames.size())
        && fieldPut(m_describedNames[size_t(entry)], value);
}

void TableServer::SetDataField(int pos, std::unique_ptr<DataField> field)
{
    if (pos < 1)
        return; // a described field the file lacks stays unbound
    if (pos > int(m_dataFields.size()))
        m_dataFields.resize(pos);
    m_dataFields[pos - 1] = std::move(field);
}

// A file specification whose folder is set only when there is one: an empty
// folder must keep meaning "the default data folder".
static FileSpec specIn(const QString &folder, const QString &fileName)
{
    FileSpec spec(fileName);
    if (!folder.isEmpty())
        spec.setPath(folder);
    return spec;
}

void TableServer::Init(const std::optional<QString> &file, std::optional<bool> shared,
    std::optional<bool> readOnly, const std::optional<QStringList> &driver)
{
    if (shared)
        lSharedMode = *shared;
    else if (!lSharedMode)
        lSharedMode = !RuntimeSettings::exclusive();
    if (readOnly)
        lReadOnlyMode = *readOnly;
    if (driver)
        xDriver = *driver;

    PreInit();

    // True while the given name is the class's own file; later it tells
    // whether the last existing index file opened.
    bool ownFile = false;
    FileSpec spec;
    if (file) {
        const FileSpec defaultSpec(cDBFPath + cName);
        spec = FileSpec(*file);
        // Drives do not exist here; a name without folder is taken in the
        // current directory, as for any program given a bare file name.
        if (spec.path().isEmpty())
            spec.setPath(QDir::currentPath());
        if (spec.fileName().isEmpty() && spec.extension().isEmpty())
            spec.setFileName(cName);
        if (spec.fullPath() == defaultSpec.fullPath()) {
            ownFile = true;
        } else {
            const bool network = networkNameTest() && file->startsWith(QLatin1String("//"));
            cDBFPath = network ? spec.path() : spec.drive() + spec.path();
            cName = spec.fileName() + spec.extension();
            spec = FileSpec(cDBFPath + cName);
        }
    } else {
        spec = specIn(cDBFPath, cName);
    }

    const bool opened = open(spec.fullPath(), lSharedMode, lReadOnlyMode);
    m_hyperLabel = classHyperLabel();

    m_describedNames.clear();
    m_describedPos.clear();
    m_describedBinding = binding();
    if (opened && status().isEmpty()) {
        m_dataFields.clear();
        for (FieldDescription &entry : FieldDesc()) {
            const int pos = fieldPos(entry.storedName);
            m_describedNames.push_back(entry.storedName);
            m_describedPos.push_back(pos);
            SetDataField(pos, std::make_unique<DataField>(entry.symbol, std::move(entry.spec)));
            if (pos > 0 && entry.storedName.toUpper() != entry.symbol.toUpper())
                setFieldAlias(pos, entry.symbol);
        }
        // Index files named without folder lie beside the table.
        const QString tableFolder = cDBFPath.isEmpty() ? QFileInfo(filePath()).path() : cDBFPath;
        for (const IndexDescription &index : IndexList()) {
            QString folder = tableFolder;
            if (ownFile && !index.folder.isEmpty())
                folder = index.folder;
            const FileSpec indexSpec = specIn(folder, index.fileName);
            if (indexSpec.find())
                ownFile = setIndex(resolveFilePath(indexSpec.fullPath()));
        }
        // Each table names an order its own index files give it.
        if (ownFile && nOrder > 0 && !setOrder(nOrder))
            reportError(QStringLiteral("La tabella \"%1\" non ha l'ordine %2.")
                            .arg(filePath())
                            .arg(nOrder));
        goTop();
    } else {
        for (const FieldDescription &entry : FieldDesc()) {
            m_describedNames.push_back(entry.storedName);
            m_describedPos.push_back(0);
        }
    }

    PostInit();
}
