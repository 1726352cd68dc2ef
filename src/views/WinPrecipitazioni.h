#pragma once

#include "views/WinAggiungi.h"

// The rain and irrigation import: the window of the temperature import, its
// caption included, with its own help text and conversion. Esegui converts
// the chosen CSV file into a typed table of date, rain and irrigation and
// opens the check dialog NuovePrecipitazioni over it, whose OK brings the
// rows into the current balance. The typed table is erased when the import
// ends, however it ends.
class WinPrecipitazioni : public WinAggiungi
{
    Q_OBJECT

public:
    explicit WinPrecipitazioni(QWidget *owner);

    // The CSV file into a new typed table; no question is asked and nothing
    // is overwritten: every run has its own staging files.
    void Converti(const QString &cFile) override;

    // The check dialog's OK ran the recomputation and the balance may have
    // changed: the caller shows it again.
    bool Applicata() const { return m_applicata; }
    void setApplicata(bool applicata) { m_applicata = applicata; }

    static QString testoSpiegazione();

protected:
    void PostInit() override;
    void apriVerifica() override;

private:
    bool m_applicata = false;
};
