#pragma once

#include "data/DataField.h"
#include "data/FieldSpec.h"
#include "data/HyperLabel.h"
#include "runtime/DBServer.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// One entry of a table class's field descriptions: the symbol the field is
// reached by, its name as stored in the file, and a fresh field rule.
struct FieldDescription
{
    QString symbol;
    QString storedName;
    std::unique_ptr<FieldSpec> spec;
};

// One order of an index file (name, two flags, key expression, a text); kept
// for completeness, the construction reads only the file and folder.
struct OrderDescription
{
    QString name;
    bool unique = false;
    bool ascending = true;
    QString keyExpression;
    QString forExpression;
};

// One index file of a table: file name with extension, folder (empty: beside
// the table) and its orders.
struct IndexDescription
{
    QString fileName;
    QString folder;
    std::vector<OrderDescription> orders;
};

// The common construction of the program's fixed tables. A table class sets
// its defaults in its constructor and then calls Init(), which opens the file,
// binds a field rule to every field, opens the index files that exist and
// activates the class's order only when its last existing index file opened.
// A failed open is left in status(); the object is still usable (every
// operation is harmless) and PostInit() still runs.
class TableServer : public DBServer
{
public:
    ~TableServer() override;

    // Folder of the table file; empty: the default data folder.
    QString cDBFPath;
    // File name with extension.
    QString cName;
    // Driver name(s); only "DBFNTX" exists on this platform.
    QStringList xDriver { QStringLiteral("DBFNTX") };
    bool lReadOnlyMode = false;
    // Unset until Init() decides it.
    std::optional<bool> lSharedMode;
    // Order to activate after opening; 0: none.
    int nOrder = 0;

    // A fresh list on every call.
    virtual std::vector<FieldDescription> FieldDesc() const = 0;
    virtual std::vector<IndexDescription> IndexList() const = 0;

    HyperLabel hyperLabel() const { return m_hyperLabel; }
    // The rule bound to the field at 1-based position pos; null when unbound.
    const DataField *dataField(int pos) const;
    FieldSpec *fieldSpec(int pos) const;

protected:
    TableServer() = default;

    // Runs the construction; table classes call it last in their constructor.
    void Init(const std::optional<QString> &file = std::nullopt,
        std::optional<bool> shared = std::nullopt, std::optional<bool> readOnly = std::nullopt,
        const std::optional<QStringList> &driver = std::nullopt);

    // Called before the file name is resolved; may change cDBFPath and cName.
    virtual void PreInit() { }
    // Called last, whether or not the open succeeded.
    virtual void PostInit() { }
    // The label the server carries once constructed.
    virtual HyperLabel classHyperLabel() const = 0;
    // Whether a file name starting with two separators keeps its path alone
    // (on this platform drives do not exist, so both answers resolve alike).
    virtual bool networkNameTest() const { return true; }

    void SetDataField(int pos, std::unique_ptr<DataField> field);

    // The field that entry `entry` (0-based) of FieldDesc() describes, read
    // or written at the position Init() found for it instead of by name on
    // every access: the accessors of a table class run once per field of
    // every record a computation touches. A field the file lacks, or a
    // server bound to another table since, is reached by name, so it fails
    // and is reported exactly as a name would be.
    QVariant describedField(int entry) const;
    [[nodiscard]] bool putDescribedField(int entry, const QVariant &value);

private:
    int describedPos(int entry) const;

    HyperLabel m_hyperLabel;
    std::vector<std::unique_ptr<DataField>> m_dataFields; // index pos - 1
    std::vector<QString> m_describedNames; // stored name of each FieldDesc() entry
    std::vector<int> m_describedPos; // its position; 0 when the file lacks it
    quint64 m_describedBinding = 0; // the binding the positions were found under
};
