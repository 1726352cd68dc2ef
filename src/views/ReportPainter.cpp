/*
 * Lays out and paints a Report on a paged device. impaginaReport tries the body and heading fonts
 * from 9 points down to 5 in half-point steps until provaLarghezze finds column widths that fit
 * the page. The last size is forced to fit by sharing the page out. It then measures the title,
 * the headings, the footer and every row, and splits the rows into pages. disegnaReport repeats
 * that layout and paints each page: title, headings and rule, the page's rows, then the numbered
 * footer. TestoACapo does both measuring and painting, so painted heights match measured ones.
 */
#include "views/ReportPainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The sizes the cells are tried in, largest first.
constexpr double puntiMassimi = 9.0;
constexpr double puntiMinimi = 5.0;
// A column of long texts is never narrower than this many characters.
constexpr int caratteriMinimiACapo = 24;

// The families are a list taken in order where installed, with a sans-serif hint behind them when
// none is found.
QFont carattere(double punti, bool grassetto)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
        QStringLiteral("Arimo"), QStringLiteral("Arial"), QStringLiteral("Helvetica") });
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(punti);
    font.setBold(grassetto);
    return font;
}

// Points to device pixels by the vertical logical DPI: 3 points at 600 dpi gives 3 × 600 / 72 = 25
// pixels.
double pixel(const QPagedPaintDevice &device, double punti)
{
    return punti * device.logicalDpiY() / 72.0;
}

// A text laid out in lines no wider than larghezza: at word boundaries
// where it can, anywhere else (formulas hold no blanks), so nothing is cut.
class TestoACapo
{
public:
    TestoACapo(const QString &testo, const QFont &font, QPaintDevice *device, double larghezza,
        Qt::Alignment allineamento)
        : m_layout(testo, font, device)
    {
        QTextOption opzioni(allineamento);
        opzioni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(opzioni);
        // Lines are stacked at the font's line spacing, so the height is lines times spacing:
        // three lines at 14 pixels give 42.
        const double interlinea = QFontMetricsF(font, device).lineSpacing();
        m_layout.beginLayout();
        for (QTextLine riga = m_layout.createLine(); riga.isValid(); riga = m_layout.createLine()) {
            riga.setLineWidth(larghezza);
            riga.setPosition(QPointF(0, m_altezza));
            m_altezza += interlinea;
        }
        m_layout.endLayout();
        // An empty text still takes one line.
        m_altezza = std::max(m_altezza, interlinea);
    }

    double altezza() const { return m_altezza; }
    void disegna(QPainter &painter, const QPointF &posizione) const
    {
        m_layout.draw(&painter, posizione);
    }

private:
    QTextLayout m_layout;
    double m_altezza = 0;
};

QString cella(const RigaReport &riga, size_t colonna)
{
    // A row with fewer cells than columns reads blanks for the rest; the callers loop over the
    // columns, so extra cells are never read.
    return colonna < size_t(riga.celle.size()) ? riga.celle.at(qsizetype(colonna)) : QString();
}

// The widths the columns take at the fonts of imp; false when they do not fit
// across the page at that size, unless forzaAdattamento shares the page out
// anyway (their texts then wrap).
bool provaLarghezze(const Report &report, QPagedPaintDevice &device, double larghezzaPagina,
    ImpaginazioneReport &imp, bool forzaAdattamento)
{
    const size_t n = report.colonne.size();
    const QFontMetricsF metricheCorpo(imp.corpo, &device);
    const QFontMetricsF metricheGrassetto(imp.intestazioni, &device);
    // A pixel of slack keeps a measured text on one line when laid out.
    const double margini = 2 * imp.margineCella + 2;

    std::vector<double> naturali(n, 0.0);
    double fisse = 0;
    double minimeACapo = 0;
    size_t quanteACapo = 0;
    for (size_t c = 0; c < n; ++c) {
        const ColonnaReport &colonna = report.colonne[c];
        double larghezza = metricheGrassetto.horizontalAdvance(colonna.intestazione);
        // A wrapping column is not measured against its cells: it asks for its heading or 24
        // average characters, whichever is wider, and grows only from the room the others leave.
        if (colonna.aCapo) {
            larghezza
                = std::max(larghezza, caratteriMinimiACapo * metricheCorpo.averageCharWidth());
        } else {
            for (const RigaReport &riga : report.righe) {
                const QString testo = cella(riga, c);
                larghezza = std::max(larghezza,
                    riga.titolo ? metricheGrassetto.horizontalAdvance(testo)
                                : metricheCorpo.horizontalAdvance(testo));
            }
        }
        // Rounded up, plus both cell margins and the slack: a 40.3-pixel text with a 12.5-pixel
        // margin takes 41 + 2 × 12.5 + 2 = 68.
        naturali[c] = std::ceil(larghezza) + margini;
        if (colonna.aCapo) {
            minimeACapo += naturali[c];
            ++quanteACapo;
        } else {
            fisse += naturali[c];
        }
    }
    const double totale = fisse + minimeACapo;
    if (totale > larghezzaPagina) {
        if (!forzaAdattamento)
            return false;
        // Even the smallest size is too wide: every column gives up the same
        // share and its texts wrap.
        imp.larghezze.clear();
        // Each width scales by page over total and is floored, so the sum stays within the page:
        // 1200 wanted on a 1000-pixel page turns a 300-pixel column into 250.
        for (double l : naturali)
            imp.larghezze.push_back(std::floor(l * larghezzaPagina / totale));
        return true;
    }
    // The room left goes to the columns of long texts, or to all alike up to
    // a little more air between them: a table spread over the whole page
    // would part each number from its caption.
    const double avanzo = larghezzaPagina - totale;
    // Without wrapping columns each column gains the leftover over n, capped at 2.5 margins: 400
    // pixels over eight columns with a 12.5 margin gives min(31.25, 50), floored to 31.
    const double ariaMassima = 2.5 * imp.margineCella;
    imp.larghezze = naturali;
    for (size_t c = 0; c < n; ++c) {
        // With wrapping columns all the leftover goes to them in equal floored parts, and the
        // other columns keep their natural width.
        if (quanteACapo > 0) {
            if (report.colonne[c].aCapo)
                imp.larghezze[c] += std::floor(avanzo / double(quanteACapo));
        } else {
            imp.larghezze[c] += std::floor(std::min(ariaMassima, avanzo / double(n)));
        }
    }
    return true;
}

double altezzaIntestazioni(
    const Report &report, const ImpaginazioneReport &imp, QPagedPaintDevice &device)
{
    double altezza = 0;
    for (size_t c = 0; c < report.colonne.size(); ++c) {
        // The heading band is as tall as the tallest heading once wrapped to its column's inner
        // width, in the bold font.
        const TestoACapo testo(report.colonne[c].intestazione, imp.intestazioni, &device,
            imp.larghezze[c] - 2 * imp.margineCella, report.colonne[c].allineamento);
        altezza = std::max(altezza, testo.altezza());
    }
    return altezza;
}

double altezzaRiga(const Report &report, const RigaReport &riga, const ImpaginazioneReport &imp,
    QPagedPaintDevice &device)
{
    double altezza = 0;
    for (size_t c = 0; c < report.colonne.size(); ++c) {
        // A part heading is measured in bold, like it is painted; the tallest cell plus spazioRiga
        // is the height used both to paginate and to advance y when painting.
        const TestoACapo testo(cella(riga, c), riga.titolo ? imp.intestazioni : imp.corpo, &device,
            imp.larghezze[c] - 2 * imp.margineCella, report.colonne[c].allineamento);
        altezza = std::max(altezza, testo.altezza());
    }
    return altezza + imp.spazioRiga;
}

} // namespace

ImpaginazioneReport impaginaReport(const Report &report, QPagedPaintDevice &device)
{
    ImpaginazioneReport imp;
    // Only the size of the printable area is kept, placed at the origin as the page rectangle the
    // layout works in.
    const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    imp.pagina = QRectF(QPointF(0, 0), QSizeF(area.size()));
    imp.titolo = carattere(13, true);
    imp.piede = carattere(8, false);
    imp.margineCella = pixel(device, 3);
    imp.spazioRiga = pixel(device, 1.5);

    // Each try sets both fonts before measuring and stops at the first size that fits. The 5-point
    // try is forced to fit, so the loop always ends, after at most nine tries: 9, 8.5, … 5.
    for (double punti = puntiMassimi;; punti -= 0.5) {
        imp.corpo = carattere(punti, false);
        imp.intestazioni = carattere(punti, true);
        const bool ultimaProva = punti - 0.5 < puntiMinimi;
        if (provaLarghezze(report, device, imp.pagina.width(), imp, ultimaProva))
            break;
    }

    // Four points of blank go under the title, under the headings and into the footer band.
    const double spazio = pixel(device, 4);
    imp.altezzaTitolo
        = TestoACapo(report.titolo, imp.titolo, &device, imp.pagina.width(), Qt::AlignLeft)
              .altezza()
        + spazio;
    imp.altezzaIntestazioni = altezzaIntestazioni(report, imp, device) + spazio;
    imp.altezzaPiede = QFontMetricsF(imp.piede, &device).lineSpacing() + spazio;

    imp.altezzeRighe.reserve(report.righe.size());
    for (const RigaReport &riga : report.righe)
        imp.altezzeRighe.push_back(altezzaRiga(report, riga, imp, device));

    // Each page takes the rows that fit whole between its headings and its
    // footer; a row never runs onto the next page.
    ImpaginazioneReport::Pagina pagina;
    double y = imp.inizioRighe();
    for (int r = 0; r < int(imp.altezzeRighe.size()); ++r) {
        const double h = imp.altezzeRighe[size_t(r)];
        // The r > pagina.prima test keeps a row taller than the room on a page of its own instead
        // of opening empty pages. With rows starting at 100 and ending at 1000, heights 300, 500
        // and 400 give pages {0,2} and {2,3}.
        if (y + h > imp.fineRighe() && r > pagina.prima) {
            pagina.fine = r;
            imp.pagine.push_back(pagina);
            pagina.prima = r;
            y = imp.inizioRighe();
        }
        y += h;
    }
    // The last page is always pushed, so a report without rows still gets one page, {0,0}, with
    // title and headings.
    pagina.fine = int(imp.altezzeRighe.size());
    imp.pagine.push_back(pagina);
    return imp;
}

namespace {

void disegnaRiga(QPainter &painter, const Report &report, const QStringList &celle,
    const QFont &font, const ImpaginazioneReport &imp, QPagedPaintDevice &device, double y)
{
    // Cells sit side by side from x = 0, each inset by the cell margin and lowered by half of
    // spazioRiga, which splits that blank above and below the text.
    double x = 0;
    for (size_t c = 0; c < report.colonne.size(); ++c) {
        const QString testo = c < size_t(celle.size()) ? celle.at(qsizetype(c)) : QString();
        const TestoACapo cella(testo, font, &device, imp.larghezze[c] - 2 * imp.margineCella,
            report.colonne[c].allineamento);
        cella.disegna(painter, QPointF(x + imp.margineCella, y + imp.spazioRiga / 2));
        x += imp.larghezze[c];
    }
}

} // namespace

int disegnaReport(const Report &report, QPagedPaintDevice &device)
{
    // Laid out again for this device, so widths and page breaks follow its current page setup.
    const ImpaginazioneReport imp = impaginaReport(report, device);
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const int totale = int(imp.pagine.size());
    const double larghezzaTabella
        = std::accumulate(imp.larghezze.begin(), imp.larghezze.end(), 0.0);
    QPen linea(Qt::black);
    linea.setWidthF(pixel(device, 0.6));
    QPen lineaLeggera(QColor(190, 190, 190));
    lineaLeggera.setWidthF(pixel(device, 0.3));

    QStringList intestazioni;
    for (const ColonnaReport &colonna : report.colonne)
        intestazioni << colonna.intestazione;

    for (int p = 0; p < totale; ++p) {
        // The first page is open once begin() succeeds; every later page needs newPage(), and a
        // page that cannot be added ends painting with 0.
        if (p > 0 && !device.newPage())
            return 0;
        painter.setPen(Qt::black);
        TestoACapo(report.titolo, imp.titolo, &device, imp.pagina.width(), Qt::AlignLeft)
            .disegna(painter, QPointF(0, 0));
        disegnaRiga(
            painter, report, intestazioni, imp.intestazioni, imp, device, imp.altezzaTitolo);
        // The heading rule sits two points above where rows start, inside the blank added under
        // the headings.
        const double sottoIntestazioni = imp.inizioRighe() - pixel(device, 2);
        painter.setPen(linea);
        painter.drawLine(
            QPointF(0, sottoIntestazioni), QPointF(larghezzaTabella, sottoIntestazioni));

        double y = imp.inizioRighe();
        const ImpaginazioneReport::Pagina &pagina = imp.pagine[size_t(p)];
        for (int r = pagina.prima; r < pagina.fine; ++r) {
            const RigaReport &riga = report.righe[size_t(r)];
            painter.setPen(Qt::black);
            disegnaRiga(painter, report, riga.celle, riga.titolo ? imp.intestazioni : imp.corpo,
                imp, device, y);
            y += imp.altezzeRighe[size_t(r)];
            // A light rule under every day keeps the eye on its row.
            const bool vuota = std::all_of(riga.celle.begin(), riga.celle.end(),
                [](const QString &t) { return t.trimmed().isEmpty(); });
            // A row whose cells are all blank, such as a spacer row or one without cells, gets no
            // rule.
            if (!vuota) {
                painter.setPen(lineaLeggera);
                painter.drawLine(QPointF(0, y), QPointF(larghezzaTabella, y));
            }
        }

        const double piede = imp.fineRighe();
        painter.setPen(linea);
        // The footer rule spans the whole page width; the table rules stop at the table's width.
        painter.drawLine(QPointF(0, piede), QPointF(imp.pagina.width(), piede));
        painter.setPen(Qt::black);
        painter.setFont(imp.piede);
        // The total is known before any page is painted because pagination is done first; the text
        // sits centred at the bottom of the band under the rule.
        painter.drawText(QRectF(0, piede, imp.pagina.width(), imp.altezzaPiede),
            Qt::AlignHCenter | Qt::AlignBottom,
            QStringLiteral("Pag. %1 / %2").arg(p + 1).arg(totale));
    }
    painter.end();
    return totale;
}
