#include "views/StampaReport.h"

#include "data/SessionState.h"
#include "gui/BusyCursor.h"
#include "gui/MessageBoxes.h"
#include "gui/Prompt.h"
#include "gui/StatusNote.h"
#include "views/Report.h"
#include "views/ReportBilancio.h"
#include "views/ReportPainter.h"
#include "views/ReportParametri.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>

namespace {

const QString kStampaInCorso = QStringLiteral("Stampa in corso");

// The status bar of the program's main window: the outermost window above
// owner that has one (the balance window has none of its own).
QStatusBar *barraDiStato(QWidget *owner)
{
    QStatusBar *trovata = nullptr;
    for (QWidget *w = owner; w; w = w->parentWidget()) {
        if (qobject_cast<QMainWindow *>(w)) {
            if (auto *barra = w->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
                trovata = barra;
        }
    }
    return trovata;
}

// "Stampa in corso" and the busy pointer while one rendering runs.
class IndicazioneStampa
{
public:
    explicit IndicazioneStampa(QWidget *owner)
        : m_nota(barraDiStato(owner), kStampaInCorso)
    {
    }

private:
    BusyCursor m_occupato;
    StatusNote m_nota;
};

} // namespace

QString pdfProposto(const Report &report, const QDate &oggi)
{
    const QString base = SessionState::dataDirectory() + report.documento + QLatin1Char(' ')
        + oggi.toString(QStringLiteral("dd-MM-yyyy"));
    QString proposto = base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(proposto); ++n)
        proposto = base + QStringLiteral(" (%1).pdf").arg(n);
    return proposto;
}

void anteprimaReport(QWidget *owner, const Report &report)
{
    // The report only says how its pages start; each rendering follows the
    // page set-up in force, so a change of orientation or margins made in the
    // preview holds.
    Prompt::current().printPreview(
        owner, QStringLiteral("Report di stampa"),
        [owner, &report](QPagedPaintDevice &pages) {
            IndicazioneStampa indicazione(owner);
            disegnaReport(report, pages);
        },
        report.orientamento == Report::Orientamento::Orizzontale ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait,
        pdfProposto(report));
}

void stampaParametri(QWidget *owner)
{
    QString errore;
    Report report;
    {
        BusyCursor occupato;
        report = reportParametri(errore);
    }
    if (!errore.isEmpty()) {
        ErrorBox(owner, errore);
        return;
    }
    anteprimaReport(owner, report);
}

void stampaBilancio(QWidget *owner)
{
    QString errore;
    Report report;
    {
        BusyCursor occupato;
        report = reportBilancio(errore);
    }
    if (!errore.isEmpty()) {
        ErrorBox(owner, errore);
        return;
    }
    anteprimaReport(owner, report);
}
