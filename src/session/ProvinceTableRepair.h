#pragma once

#include <QString>

// The province table's care at every start: a file whose header disagrees
// with its size is mended (a copy of it kept aside first), deleted provinces
// are removed for good and "Province.ntx" is rebuilt on NOME, each only when
// needed, so a sound table is not written at all.
class ProvinceTableRepair
{
public:
    // dataDir: the data folder, with its trailing '/'. shippedTables: the
    // folder of the tables shipped with the program, whose province table
    // replaces one from which no whole record can be recovered; may be empty.
    ProvinceTableRepair(const QString &dataDir, const QString &shippedTables);

    // True when the table is sound and indexed at the end.
    [[nodiscard]] bool run();
    // Empty, or the one message for the user: what was repaired and where the
    // damaged file was kept, or why a damaged table could not be repaired.
    QString report() const { return m_report; }
    // The copy of the damaged file, when one was kept.
    QString keptCopy() const { return m_copy; }

private:
    enum class Mend { Sound, Mended, Failed, Busy };
    Mend mendStructure(const QString &path);
    [[nodiscard]] bool packAndIndex(const QString &path);
    QString freeCopyName() const;

    QString m_dataDir;
    QString m_shippedTables;
    QString m_report;
    QString m_copy;
};
