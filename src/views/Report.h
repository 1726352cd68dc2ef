#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A printed report as plain data: what to print, not where. The builders read
// the tables and fill it; ReportPainter lays it out on the pages.
struct ColonnaReport
{
    QString intestazione;
    Qt::Alignment allineamento = Qt::AlignLeft;
    // A column of long texts (formulas): it takes the width the other columns
    // leave and its texts wrap inside it, so that none is cut.
    bool aCapo = false;
};

struct RigaReport
{
    QStringList celle; // one per column; missing cells are blank
    bool titolo = false; // the heading of a part of the report, in bold
};

struct Report
{
    enum class Orientamento { Verticale, Orizzontale };

    // The layout's name, after the report file it stands for ("Parametri").
    QString nome;
    // Printed at the top of every page.
    QString titolo;
    // What the document is called when printed to a file, before its date
    // ("Bilancio MODENA", "Parametri").
    QString documento;
    Orientamento orientamento = Orientamento::Verticale;
    std::vector<ColonnaReport> colonne;
    std::vector<RigaReport> righe;
};
