#pragma once

#include "views/Report.h"

#include <QFont>
#include <QRectF>
#include <vector>

class QPagedPaintDevice;

// How a report lies on the pages of one device, in the device's pixels: the
// fonts, the width of every column and the rows of every page.
struct ImpaginazioneReport
{
    QFont titolo; // the report's title, at the top of every page
    QFont intestazioni; // column headings and part headings
    QFont corpo; // the cells
    QFont piede; // "Pag. n / m"
    double margineCella = 0; // blank kept on either side of a cell's text
    double spazioRiga = 0; // blank added to the height of every row
    std::vector<double> larghezze; // one per column; together within the page
    std::vector<double> altezzeRighe; // one per row of the report
    double altezzaTitolo = 0;
    double altezzaIntestazioni = 0;
    double altezzaPiede = 0;
    QRectF pagina; // the printable area, in painter coordinates
    struct Pagina
    {
        int prima = 0; // first row
        int fine = 0; // one past the last row
    };
    std::vector<Pagina> pagine; // at least one, even for a report without rows

    // Room for the rows between the headings and the footer.
    double inizioRighe() const { return altezzaTitolo + altezzaIntestazioni; }
    double fineRighe() const { return pagina.height() - altezzaPiede; }
};

// Lays the report out on the device's page as it is set now (size,
// orientation, margins). The columns take their widest text; when the page
// is too narrow for them the fonts get smaller, and as a last resort the
// texts wrap. Columns of long texts take the room the others leave and wrap
// their texts inside it, so no text is ever cut or drawn over another.
ImpaginazioneReport impaginaReport(const Report &report, QPagedPaintDevice &device);

// Paints the report on the device, page after page, each with the title and
// the column headings at the top and "Pag. n / m" at the bottom. Returns the
// number of pages, 0 when the device could not be painted on.
int disegnaReport(const Report &report, QPagedPaintDevice &device);
