#pragma once

#include "TempDataDir.h"

#include <QDate>
#include <QString>
#include <vector>

// One day of a fixture balance.
struct GiornoFixture
{
    QDate data;
    double etf = 0;
    double etc = 0;
    double prec = 0;
    double irri = 0;
    double max = 25.0;
    double min = 12.5;
    QString pdf = QStringLiteral("ASS");
    double deficit = -10.0;
    QString risultato = QStringLiteral("*   ASPETTA");
};

// A data folder holding a session's work balance with the given days: the
// session state names it and the driver's default folder is the data folder.
class BilancioFixture
{
public:
    BilancioFixture();
    ~BilancioFixture();

    // Writes the work balance (replacing it) with these days, in order.
    void scrivi(const std::vector<GiornoFixture> &giorni);
    // n consecutive days from the first, with small varied values.
    static std::vector<GiornoFixture> stagione(const QDate &primo, int n);

    QString fileBilancio() const; // full path of the work balance

private:
    TempDataDir m_dir;
};
