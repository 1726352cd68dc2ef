#include "engine/TemperatureProvincia.h"

#include "data/Tem.h"
#include "engine/Calendario.h"
#include "engine/TabellaDanneggiata.h"
#include "runtime/DriverMessages.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"
#include "runtime/XBaseFunctions.h"

#include <QFileInfo>

TemperatureProvincia::TemperatureProvincia(const QString &fileTem, const QString &provincia)
{
    const QString nome = provincia.trimmed();
    m_nome = fileTem.trimmed().isEmpty() ? nome + QStringLiteral(".TEM") : fileTem.trimmed();
    const QString file = resolveFilePath(m_nome);
    m_file = file;
    if (!QFileInfo(file).isFile())
        return; // no table: every day is outside the campaign
    const bool aperta = m_tem.open(file);
    m_inUso = m_tem.openFailure() == OpenFailure::InUse;
    // A damaged table gets no index: it is refused before any day is looked up.
    if (!aperta || !m_tem.damage().isEmpty())
        return;
    // The index is built when the session starts; should it be missing, the
    // computation builds the same one rather than find no day at all.
    const QString indice
        = resolveFilePath(RuntimeSettings::getDefault() + nome + QStringLiteral(".ntx"));
    // Without it no day would be found: the computation is refused with the reason.
    if ((!QFileInfo(indice).isFile() || !m_tem.setIndex(indice))
        && !m_tem.createIndex(indice, QStringLiteral("_Field->NProg")))
        m_danno = m_tem.status();
}

QString TemperatureProvincia::tabellaNonDisponibile() const
{
    if (m_inUso)
        return Tem::inUsoAltrove(m_nome);
    return QStringLiteral("TABELLA TEMPERATURE %1 NON TROVATA!!!")
        .arg(QFileInfo(m_nome).fileName().toUpper());
}

QString TemperatureProvincia::danno()
{
    if (m_danno)
        return *m_danno;
    QString motivo = TabellaDanneggiata::delFile(m_tem, m_file);
    if (motivo.isEmpty() && m_tem.isOpen()) {
        motivo = TabellaDanneggiata::primoValoreIlleggibile(m_tem);
        // With no day at all every date would be said outside the campaign,
        // which blames the date for what is wrong with the table.
        if (motivo.isEmpty() && m_tem.goTop() && m_tem.eof())
            motivo = TabellaDanneggiata::senzaGiorni(m_tem.filePath());
    }
    m_danno = motivo;
    return motivo;
}

std::optional<bool> TemperatureProvincia::cerca(const QDate &giorno)
{
    m_illeggibile.clear();
    if (!m_tem.isOpen() || m_tem.order() == 0 || !giorno.isValid())
        return false;
    const int fallitePrima = m_tem.failedReads();
    const int danneggiatePrima = m_tem.damagedReads();
    if (m_tem.seek(double(Calendario::chiaveTem(giorno)))) {
        m_massima = m_tem.fieldGet(Tem::MAX).toDouble();
        m_minima = m_tem.fieldGet(Tem::MIN).toDouble();
        if (m_tem.damagedReads() == danneggiatePrima)
            return true;
    } else if (m_tem.failedReads() == fallitePrima) {
        return false;
    }
    m_illeggibile
        = QStringLiteral("le temperature del %1 non si possono leggere dalla tabella "
                         "%2 (%3)")
              .arg(DToC(giorno), TabellaDanneggiata::nome(m_file), asClause(m_tem.status()));
    return std::nullopt;
}
